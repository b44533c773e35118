#include "Win32Platform.h"

#include <initguid.h>
#include <oleacc.h>

void CloseAccessibility(TApplication::Native& application) {
    if (application.accessibility != nullptr) {
        application.accessibility->Release();
        application.accessibility = nullptr;
    }
}

namespace {

// Made when a screen reader first asks, not at start-up: most users have none.
IAccPropServices* Services() {
    if (Application == nullptr) {
        return nullptr;
    }
    TApplication::Native& application = Application->Platform();
    if (application.accessibility == nullptr && !application.accessibilityTried) {
        application.accessibilityTried = true;
        void* services = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IAccPropServices, &services))) {
            application.accessibility = static_cast<IAccPropServices*>(services);
        }
    }
    return application.accessibility;
}

} // namespace

void AnnotateAccessibility(HWND control, const ControlDescription& description) {
    IAccPropServices* services = Services();
    if (services == nullptr) {
        return; // screen readers then name the control by the label before it
    }
    if (!description.accessibleName.empty()) {
        services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                 PROPID_ACC_NAME, Wide(description.accessibleName).c_str());
    }
    if (!description.accessibleDescription.empty()) {
        services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                 PROPID_ACC_DESCRIPTION,
                                 Wide(description.accessibleDescription).c_str());
    }
}

void ClearAccessibility(HWND control) {
    if (IAccPropServices* services =
            Application != nullptr ? Application->Platform().accessibility : nullptr) {
        const MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
        services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                 properties, static_cast<int>(std::size(properties)));
    }
}
