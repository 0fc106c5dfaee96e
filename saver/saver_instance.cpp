/*
 * Takes this saver's own lock, then checks the other one. When the answer is that another saver
 * would fight this one, both locks are let go, so a saver that gives way holds nothing.
 */
#include "saver/saver_instance.h"

#include "saver/saver_error_log.h"

namespace saver {

bool NobodyElseHolds(platform::LockFile::Result result, const platform::LockFile& lock) {
    for (const std::string& note : lock.notes()) LogSaverError("Lock file set right: " + note);
    if (result == platform::LockFile::Result::Failed)
        LogSaverError("Lock not taken (" + lock.failure() + "); acting as if another program held it");
    return result == platform::LockFile::Result::Created;
}

SaverInstance::SaverInstance(bool hosted) {
    using Result = platform::LockFile::Result;
    if (hosted) {
        // Shared with the savers of the other screens: only a lock that cannot be taken stops it.
        const Result taken = hosted_.Acquire();
        // When its own lock could not be taken, that failure is the whole answer. Otherwise only a
        // free "OVLSaver" lets a hosted saver draw.
        alone_ = taken == Result::Failed ? NobodyElseHolds(taken, hosted_) : NobodyElseHolds(single_.Probe(), single_);
    } else {
        // Because && short-circuits, the hosted lock is only probed once "OVLSaver" was created by
        // this saver.
        alone_ = NobodyElseHolds(single_.Acquire(), single_) && NobodyElseHolds(hosted_.Probe(), hosted_);
    }
    if (!alone_) {
        single_.Release();
        hosted_.Release();
    }
}

}  // namespace saver
