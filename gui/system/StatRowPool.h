#pragma once

// Every row of the statistics pages, made once: rows are handed out in
// order and only taken back all at once.

#include "shell/menu/StatRowNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class StatRowPool {
public:
    StatRowPool(int32_t count, int32_t childCapacity);

    // The next fresh row; null once all are in use.
    StatRowNode* GetStatRowNodwFromPool();
    // Makes every row in use fresh again (names stay) and none in use.
    void ReleaseAll();

    int32_t Count() const { return mCount; }
    int32_t ChildCapacity() const { return mChildCapacity; }
    int32_t InUse() const { return mInUse; }

private:
    int32_t mCount;
    int32_t mChildCapacity;
    int32_t mInUse = 0;
    std::vector<std::unique_ptr<StatRowNode>> mRows;
};
