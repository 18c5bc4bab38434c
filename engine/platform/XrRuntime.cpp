#include "engine/platform/XrRuntime.h"

#include <openxr/openxr.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string ResultName(XrInstance instance, XrResult result) {
    char name[XR_MAX_RESULT_STRING_SIZE] = {};
    if (instance != XR_NULL_HANDLE && XR_SUCCEEDED(xrResultToString(instance, result, name))) return name;
    return "XrResult " + std::to_string(static_cast<int>(result));
}

/// OpenXR: an instance of the installed runtime, and its head-mounted system.
class OpenXrRuntime final : public XrRuntime {
public:
    ~OpenXrRuntime() override { DeinitializeLoader(); }

    void InitializeLoader() override {
        DeinitializeLoader();
        complete = false;
        XrInstanceCreateInfo info{};
        info.type = XR_TYPE_INSTANCE_CREATE_INFO;
        std::strncpy(info.applicationInfo.applicationName, "Horda", XR_MAX_APPLICATION_NAME_SIZE - 1);
        std::strncpy(info.applicationInfo.engineName, "Horda", XR_MAX_ENGINE_NAME_SIZE - 1);
        info.applicationInfo.applicationVersion = 1;
        info.applicationInfo.engineVersion = 1;
        info.applicationInfo.apiVersion = XR_MAKE_VERSION(1, 0, 0);
        // Without a headset the loader would print its failures to the terminal of every
        // player; the outcome is logged by us instead. XR_LOADER_DEBUG set by hand still wins.
        setenv("XR_LOADER_DEBUG", "none", 0);
        XrResult result = xrCreateInstance(&info, &instance);
        if (XR_FAILED(result)) {
            instance = XR_NULL_HANDLE;
            Report("OpenXR: no runtime (" + ResultName(XR_NULL_HANDLE, result) + ")");
            complete = true;
            return;
        }
        XrSystemGetInfo systemInfo{};
        systemInfo.type = XR_TYPE_SYSTEM_GET_INFO;
        systemInfo.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
        result = xrGetSystem(instance, &systemInfo, &system);
        if (XR_FAILED(result)) {
            Report("OpenXR: no head-mounted system (" + ResultName(instance, result) + ")");
            DeinitializeLoader();
            complete = true;
            return;
        }
        XrInstanceProperties properties{};
        properties.type = XR_TYPE_INSTANCE_PROPERTIES;
        if (XR_SUCCEEDED(xrGetInstanceProperties(instance, &properties)))
            runtimeName = properties.runtimeName;
        lastFailure.clear();
        complete = true;
    }

    bool IsInitializationComplete() const override { return complete; }
    bool HasActiveLoader() const override {
        return instance != XR_NULL_HANDLE && system != XR_NULL_SYSTEM_ID;
    }
    std::string ActiveLoaderName() const override { return HasActiveLoader() ? runtimeName : std::string(); }

    // A session needs the renderer's graphics binding; until one is handed over, starting
    // only records that the game runs in the headset mode.
    void StartSubsystems() override { running = HasActiveLoader(); }
    void StopSubsystems() override { running = false; }

    void DeinitializeLoader() override {
        running = false;
        if (instance != XR_NULL_HANDLE) xrDestroyInstance(instance);
        instance = XR_NULL_HANDLE;
        system = XR_NULL_SYSTEM_ID;
        runtimeName.clear();
    }

private:
    // Every scene load initialises again; the same failure each time is news only once.
    void Report(const std::string& failure) {
        Log::Write(failure == lastFailure ? LogLevel::DEBUG : LogLevel::INFO, failure);
        lastFailure = failure;
    }

    std::string lastFailure;
    XrInstance instance = XR_NULL_HANDLE;
    XrSystemId system = XR_NULL_SYSTEM_ID;
    std::string runtimeName;
    bool complete = false;
    bool running = false;
};

std::unique_ptr<XrRuntime>& Installed() {
    static std::unique_ptr<XrRuntime> installed;
    return installed;
}

}  // namespace

XrRuntime& XrRuntime::Instance() {
    auto& installed = Installed();
    if (!installed) installed = CreateOpenXr();
    return *installed;
}

void XrRuntime::SetInstance(std::unique_ptr<XrRuntime> implementation) {
    Installed() = std::move(implementation);
}

std::unique_ptr<XrRuntime> XrRuntime::CreateOpenXr() {
    return std::make_unique<OpenXrRuntime>();
}

}  // namespace engine
