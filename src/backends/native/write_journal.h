// A record of the preference writes that returned, for the crash tests: with BALLSORT_WRITE_JOURNAL
// naming a file, every write, batch and delete-all is noted there before it starts ("begin ...") and
// again once the store has returned from it ("ack ..."), one line per note, straight to the file
// (no buffering of ours); the writes of a batch are acknowledged together ("ack batch") when it
// commits. So a SIGKILL at any moment leaves the journal saying which writes the game
// was told were saved. The test then opens the store and compares.
#pragma once

#include <memory>

#include "platform/preference_store.h"

namespace bs {

// `store` itself when the variable is unset or the journal cannot be opened, else `store` behind a
// journal.
std::unique_ptr<PreferenceStore> journalWritesIfAsked(std::unique_ptr<PreferenceStore> store);

}  // namespace bs
