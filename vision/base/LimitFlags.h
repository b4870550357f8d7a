#pragma once

namespace VC {

// Raised by a measure when one of its fixed-capacity lists could take no more,
// so that the calling tool can set its own result flags: overflow for work
// stacks whose loss changes the result, truncation for kept lists that lost
// entries, allocation failure for a step skipped for want of memory. The
// measure still ends with its normal status.
struct LimitFlags {
    bool overflow = false;
    bool truncated = false;
    bool allocationFailed = false;
};

} // namespace VC
