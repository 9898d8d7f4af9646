#include "account/utils_orvel_dll.h"

#include "core/log.h"
#include "platform/engine/application.h"

namespace Quinterra {

namespace {

// This build carries no native plug-in: on Android the call is only logged.
void CallPlugin(const std::string& method) {
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return;
    Log::Show(std::string(UtilsOrvelDLL::PLUGIN_NAME) + "." + method + ": no native plug-in in this build",
              Log::LogType::WARNING);
}

}  // namespace

void UtilsOrvelDLL::CopyToClipboard(const std::string&, const std::string&) { CallPlugin("copyToClipboard"); }

void UtilsOrvelDLL::ShowToast(const std::string&) { CallPlugin("showToast"); }

}  // namespace Quinterra
