#pragma once
// Flushes the current settings store at the end of every frame, so all of a frame's
// writes reach the file in one transaction.

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"

namespace engine {

class SettingsFlush final : public Subsystem {
public:
    /// Runs late in the end-of-frame hook, after anything else that writes settings.
    int Order() const override { return 1000; }
    void OnEndOfFrame() override {
        SettingsStore* store = SettingsStore::Instance();
        if (store->PendingWrites() == 0) return;
        // The changes stay pending and are tried again next frame; one warning per spell of
        // failures, not one per frame.
        if (Status s = store->Flush(); !s) {
            if (!failing) Log::Warning("Could not save settings (trying again): " + s.ErrorText());
            failing = true;
        } else if (failing) {
            Log::Info("Settings are being saved again");
            failing = false;
        }
    }

private:
    bool failing = false;
};

}  // namespace engine
