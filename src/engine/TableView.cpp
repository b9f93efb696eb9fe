/*
 * Lays out cells along one axis and keeps live only those that overlap the view. reloadData asks
 * the data source for count and sizes, builds _positions, sizes the container and then fills the
 * view; scrolling repeats just the last step through didScroll. Cells leaving the view move from
 * _cellsUsed to _cellsFreed, where the data source can pick them up with dequeueCell. Each list
 * owns one reference per cell. Touches are handled by ScrollView first, with the cell under the
 * finger tracked on top for highlight and tap calls.
 */
#include "engine/TableView.h"

#include <algorithm>

#include "engine/Touch.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* c = new TableViewCell();
    c->init();
    c->autorelease();
    return c;
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& size) {
    auto* t = new TableView();
    t->initWithViewSize(size, dataSource);
    t->autorelease();
    return t;
}

// Nothing here fills _positions, so the table has no cells until reloadData runs.
bool TableView::initWithViewSize(const Size& size, TableViewDataSource* dataSource) {
    ScrollView::initWithViewSize(size, nullptr);
    _dataSource = dataSource;
    _direction = Direction::VERTICAL;
    return true;
}

TableView::~TableView() {
    for (auto* c : _cellsUsed) c->release();
    for (auto* c : _cellsFreed) c->release();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (_fillOrder == order) return;
    _fillOrder = order;
    if (!_cellsUsed.empty()) reloadData();
}

static bool isHorizontal(ScrollView::Direction d) { return d == ScrollView::Direction::HORIZONTAL; }

void TableView::updateCellPositions() {
    long n = _dataSource ? std::max(0L, _dataSource->numberOfCellsInTableView(this)) : 0;
    // One entry more than there are cells: the last holds the total length. Sizes 40, 60 and 50
    // give 0, 40, 100, 150.
    _positions.assign(size_t(n) + 1, 0);
    float pos = 0;
    for (long i = 0; i < n; ++i) {
        _positions[size_t(i)] = pos;
        Size s = _dataSource->tableCellSizeForIndex(this, i);
        // Negative sizes count as zero, so the positions never decrease; the binary search in
        // indexFromOffset depends on that.
        pos += std::max(0.0f, isHorizontal(_direction) ? s.width : s.height);
    }
    _positions[size_t(n)] = pos;
}

void TableView::updateContentSize() {
    float total = _positions.empty() ? 0 : _positions.back();
    Size size = isHorizontal(_direction) ? Size(total, _viewSize.height) : Size(_viewSize.width, total);
    // Only the first layout picks a starting offset; later reloads keep the current one, clamped
    // below in case the content shrank.
    bool first = !_offsetInitialised;
    _offsetInitialised = true;
    _container->setContentSize(size);
    if (first && !isHorizontal(_direction) && _fillOrder == VerticalFillOrder::TOP_DOWN) {
        // show the first cell, at the top
        _container->setPosition(Vec2(0, minContainerOffset().y));
    } else if (first) {
        _container->setPosition(Vec2::ZERO);
    }
    _container->setPosition(clampOffset(_container->getPosition()));
}

Vec2 TableView::offsetFromIndex(long idx) const {
    // An index out of range gives zero, which a valid cell can also have, so callers must check
    // the index themselves.
    if (idx < 0 || size_t(idx) + 1 >= _positions.size()) return Vec2::ZERO;
    float start = _positions[size_t(idx)];
    if (isHorizontal(_direction)) return Vec2(start, 0);
    if (_fillOrder == VerticalFillOrder::TOP_DOWN) {
        Size s = _dataSource->tableCellSizeForIndex(const_cast<TableView*>(this), idx);
        // Positions run from the top but y runs up from the bottom. With content 150 high, a cell
        // starting at 40 and 60 high has its origin at 150 - 40 - 60 = 50.
        return Vec2(0, getContentSize().height - start - s.height);
    }
    return Vec2(0, start);
}

long TableView::indexFromOffset(const Vec2& offset) const {
    long n = numberOfCells();
    if (n == 0) return -1;
    float along = isHorizontal(_direction) ? offset.x : offset.y;
    if (!isHorizontal(_direction) && _fillOrder == VerticalFillOrder::TOP_DOWN) along = getContentSize().height - along;
    // Finds the last cell starting at or before the point. With starts 0, 40, 100 and end 150, 30
    // gives cell 0 and 40 gives cell 1. Points outside the content are clamped to the first or
    // last cell.
    auto it = std::upper_bound(_positions.begin(), _positions.end(), along);
    long idx = long(it - _positions.begin()) - 1;
    return std::clamp(idx, 0L, n - 1);
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    // The delegate is told first, while the cell still has its index and its parent; reset()
    // clears the index below.
    if (_tableDelegate) _tableDelegate->tableCellWillRecycle(this, cell);
    if (cell == _touchedCell) _touchedCell = nullptr;
    auto it = std::find(_cellsUsed.begin(), _cellsUsed.end(), cell);
    if (it != _cellsUsed.end()) _cellsUsed.erase(it);  // its reference moves to the free queue
    _cellsFreed.push_back(cell);
    cell->reset();
    if (cell->getParent() == _container) _container->removeChild(cell, true);
}

void TableView::setIndexForCell(long idx, TableViewCell* cell) {
    // offsetFromIndex gives the cell's bottom-left corner, so the anchor has to be there too.
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.front();
    _cellsFreed.erase(_cellsFreed.begin());
    cell->autorelease();  // the queue's reference ends with the frame unless the table takes it again
    return cell;
}

TableViewCell* TableView::cellAtIndex(long idx) const {
    for (auto* c : _cellsUsed)
        if (c->getIdx() == idx) return c;
    return nullptr;
}

void TableView::updateCellAtIndex(long idx) {
    if (!_dataSource || idx < 0 || idx >= numberOfCells()) return;
    // The old cell is freed before the data source is asked, so dequeueCell has at least this one
    // to offer.
    if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    // Without a cell the index stays empty, and the next refresh that covers it asks again.
    if (!cell) return;
    setIndexForCell(idx, cell);
    if (cell->getParent() != _container) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        _container->addChild(cell);
    }
    if (std::find(_cellsUsed.begin(), _cellsUsed.end(), cell) == _cellsUsed.end()) {
        // Takes the table's own reference before the queue's is dropped below, so the cell cannot
        // die in between. A cell already in the list is not retained twice.
        cell->retain();
        _cellsUsed.push_back(cell);
    }
    // A cell the data source took from the free queue is no longer free.
    auto freed = std::find(_cellsFreed.begin(), _cellsFreed.end(), cell);
    if (freed != _cellsFreed.end()) {
        _cellsFreed.erase(freed);
        cell->release();
    }
    std::sort(_cellsUsed.begin(), _cellsUsed.end(),
              [](const TableViewCell* a, const TableViewCell* b) { return a->getIdx() < b->getIdx(); });
}

void TableView::insertCellAtIndex(long idx) {
    (void)idx;
    // Inserting or removing shifts the index and position of the cells after it, so the whole
    // table is laid out again and the index is not needed.
    reloadData();
}
void TableView::removeCellAtIndex(long idx) {
    (void)idx;
    reloadData();
}

void TableView::reloadData() {
    // Iterates over a copy because moveCellOutOfSight erases from _cellsUsed.
    auto used = _cellsUsed;
    for (auto* c : used) moveCellOutOfSight(c);
    _touchedCell = nullptr;
    // The order matters: the content size is the last position, and the visible range needs both
    // positions and offset.
    updateCellPositions();
    updateContentSize();
    refreshVisibleCells();
}

void TableView::didScroll() {
    refreshVisibleCells();
    ScrollView::didScroll();
}

void TableView::refreshVisibleCells() {
    // Creating cells may cause another scroll that returns here through didScroll; the flag turns
    // that nested call into a no-op.
    if (!_dataSource || _refreshing) return;
    _refreshing = true;
    long n = numberOfCells();
    if (n == 0) {
        _refreshing = false;
        return;
    }
    // The part of the container inside the view, in container coordinates.
    Vec2 off = getContentOffset();
    // A zero scale is replaced by 1 to avoid dividing by zero.
    float sx = _container->getScaleX() ? _container->getScaleX() : 1;
    float sy = _container->getScaleY() ? _container->getScaleY() : 1;
    Vec2 lo(-off.x / sx, -off.y / sy);
    Vec2 hi(lo.x + _viewSize.width / sx, lo.y + _viewSize.height / sy);
    // Edges are exclusive: a cell that only touches the view's border is out of it.
    const Vec2 eps(0.001f, 0.001f);
    long a = indexFromOffset(lo + eps), b = indexFromOffset(hi - eps);
    // A top-down table swaps the two ends. With cells of 40, 60 and 50, a view 100 high and offset
    // -50, the range is 50 to 150: the low end gives cell 1, the high end cell 0. Cell 2 only
    // touches the border, and eps keeps it out.
    long first = std::min(a, b), last = std::max(a, b);
    auto used = _cellsUsed;
    // Cells out of range are freed before new ones are made, so the loop below can reuse them.
    for (auto* c : used)
        if (c->getIdx() < first || c->getIdx() > last) moveCellOutOfSight(c);
    for (long i = first; i <= last; ++i)
        if (!cellAtIndex(i)) updateCellAtIndex(i);
    _refreshing = false;
}

TableViewCell* TableView::cellUnderTouch(Touch* touch) const {
    Vec2 p = _container->convertToNodeSpace(touch->getLocation());
    // Cells are sorted by index and their boxes include the edges, so on a shared edge the lower
    // index wins.
    for (auto* c : _cellsUsed)
        if (c->getBoundingBox().containsPoint(p)) return c;
    return nullptr;
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    _touchedCell = cellUnderTouch(touch);
    if (_touchedCell && _tableDelegate) _tableDelegate->tableCellHighlight(this, _touchedCell);
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Once the touch counts as a move it can no longer become a tap, even if the finger returns to
    // the cell.
    if (_touchedCell && _touchMoved) {
        if (_tableDelegate) _tableDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    TableViewCell* cell = _touchedCell;
    _touchedCell = nullptr;
    // Decided before the base handler runs, so its changes to the touch state cannot alter the
    // result.
    bool tapped = cell && !_touchMoved && getViewRect().containsPoint(touch->getLocation());
    ScrollView::onTouchEnded(touch, event);
    if (cell && _tableDelegate) {
        // The callbacks may reload the table or drop it from the scene; these references keep both
        // objects alive until the calls are over.
        retain();
        cell->retain();
        _tableDelegate->tableCellUnhighlight(this, cell);
        if (tapped) _tableDelegate->tableCellTouched(this, cell);
        cell->release();
        release();
    }
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    if (_touchedCell && _tableDelegate) _tableDelegate->tableCellUnhighlight(this, _touchedCell);
    _touchedCell = nullptr;
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace engine
