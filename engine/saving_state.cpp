/*
 * Turns each save result into at most one log entry for each change between failing and working.
 */
#include "engine/saving_state.h"

#include "engine/logs.h"

#include <system_error>

namespace engine {

void SavingState::Saved(int error, const std::string& webcamName, terrorlog* log) {
    // An unlogged failure leaves the flag clear, so the next failure is told once the log is
    // enabled.
    if (error != 0 && !FFailureTold && log && log->FEnabled) {
        log->Add({ErrorEntryHead(webcamName) + "Error saving picture: " + std::generic_category().message(error), " "});
        FFailureTold = true;
    } else if (error == 0 && FFailureTold) {
        if (log) log->Add({ErrorEntryHead(webcamName) + "Pictures saved again", " "});
        FFailureTold = false;
    }
}

}  // namespace engine
