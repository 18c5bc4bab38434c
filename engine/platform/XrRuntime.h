#pragma once
// Virtual-reality runtime management: initialise a loader, tell whether one became
// active (a runtime with a head-mounted system), start and stop its subsystems.
// The real facility is the OpenXR loader; tests install their own.

#include <memory>
#include <string>

namespace engine {

/// The virtual-reality facility. One per process, reached with Instance().
class XrRuntime {
public:
    virtual ~XrRuntime() = default;

    /// Starts initialising the loader; watch IsInitializationComplete for the end.
    virtual void InitializeLoader() = 0;
    /// True once the last initialisation has finished, whether or not it found a runtime.
    virtual bool IsInitializationComplete() const = 0;
    /// True when initialisation found a runtime with a head-mounted system.
    virtual bool HasActiveLoader() const = 0;
    /// The active runtime's name; empty when there is none.
    virtual std::string ActiveLoaderName() const = 0;
    /// Starts the active loader's subsystems (display, input); nothing without a loader.
    virtual void StartSubsystems() = 0;
    virtual void StopSubsystems() = 0;
    /// Releases the loader; HasActiveLoader is false afterwards.
    virtual void DeinitializeLoader() = 0;

    /// Records one start-up attempt; true for the first of the run. Every scene load tries
    /// again, and a player without a headset needs to read the outcome only once.
    bool CountStartUpAttempt() { return startUpAttempts++ == 0; }

    /// The facility in use: the OpenXR loader unless SetInstance replaced it.
    static XrRuntime& Instance();
    /// Replaces the facility; null goes back to a fresh OpenXR one.
    static void SetInstance(std::unique_ptr<XrRuntime> implementation);
    /// A new OpenXR-backed facility.
    static std::unique_ptr<XrRuntime> CreateOpenXr();

private:
    int startUpAttempts = 0;
};

}  // namespace engine
