#pragma once
// A vertical (or horizontal) list of cells over a ScrollView. Only the cells
// in view exist; the rest wait in a reuse queue (dequeueCell).
#include <vector>

#include "engine/ScrollView.h"
#include "engine/TableViewCell.h"

namespace engine {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, long idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size::ZERO;
    }
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };
    static TableView* create(TableViewDataSource* dataSource, const Size& size);
    bool initWithViewSize(const Size& size, TableViewDataSource* dataSource);
    void setDataSource(TableViewDataSource* s) { _dataSource = s; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    void setDelegate(TableViewDelegate* d) {
        _tableDelegate = d;
        ScrollView::setDelegate(d);
    }
    TableViewDelegate* getDelegate() const { return _tableDelegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }

    // Asks the data source again for the count, the sizes and the visible cells.
    void reloadData();
    // The live cell of an index, or null when it is out of view.
    TableViewCell* cellAtIndex(long idx) const;
    // Asks the data source again for one cell.
    void updateCellAtIndex(long idx);
    void insertCellAtIndex(long idx);
    void removeCellAtIndex(long idx);
    // A cell waiting for reuse, or null.
    TableViewCell* dequeueCell();
    // Offset of a cell's origin inside the container.
    Vec2 offsetFromIndex(long idx) const;
    long indexFromOffset(const Vec2& offset) const;
    long numberOfCells() const { return _positions.empty() ? 0 : (long)_positions.size() - 1; }
    const std::vector<TableViewCell*>& getCellsUsed() const { return _cellsUsed; }

    const char* getKind() const override { return "TableView"; }
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    TableView() = default;
    ~TableView() override;
    void didScroll() override;
    void updateCellPositions();
    void updateContentSize();
    void moveCellOutOfSight(TableViewCell* cell);
    void setIndexForCell(long idx, TableViewCell* cell);
    void refreshVisibleCells();
    TableViewCell* cellUnderTouch(Touch* touch) const;

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableDelegate = nullptr;
    VerticalFillOrder _fillOrder = VerticalFillOrder::BOTTOM_UP;
    std::vector<float> _positions;            // cumulative start of each cell along the scroll axis
    std::vector<TableViewCell*> _cellsUsed;   // retained
    std::vector<TableViewCell*> _cellsFreed;  // retained
    TableViewCell* _touchedCell = nullptr;
    bool _refreshing = false;
    bool _offsetInitialised = false;
};

}  // namespace engine
