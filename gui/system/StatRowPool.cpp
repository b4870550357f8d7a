#include "gui/system/StatRowPool.h"

StatRowPool::StatRowPool(int32_t count, int32_t childCapacity)
    : mCount(count), mChildCapacity(childCapacity) {
    mRows.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        mRows.push_back(std::make_unique<StatRowNode>(childCapacity));
}

StatRowNode* StatRowPool::GetStatRowNodwFromPool() {
    if (mInUse >= mCount)
        return nullptr;
    return mRows[size_t(mInUse++)].get();
}

void StatRowPool::ReleaseAll() {
    for (int32_t i = 0; i < mInUse; ++i) {
        StatRowNode& row = *mRows[size_t(i)];
        // A row of a build that stopped half way may still hold children.
        row.ResetChildren();
        row.MakeFresh();
    }
    mInUse = 0;
}
