#pragma once
// One row of a TableView; the data source fills it, the table reuses it.
#include "engine/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static TableViewCell* create();
    static constexpr long INVALID_INDEX = -1;
    long getIdx() const { return _idx; }
    void setIdx(long idx) { _idx = idx; }
    // Called when the table takes the cell back for reuse.
    virtual void reset() { _idx = INVALID_INDEX; }
    const char* getKind() const override { return "TableViewCell"; }

protected:
    TableViewCell() = default;
    long _idx = INVALID_INDEX;
};

}  // namespace engine
