#include "Win32Platform.h"

#include <initguid.h>
#include <oleacc.h>

void OpenAccessibility(TApplication::Native& application) {
    void* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IAccPropServices, &services))) {
        application.accessibility = static_cast<IAccPropServices*>(services);
    }
}

void CloseAccessibility(TApplication::Native& application) {
    if (application.accessibility != nullptr) {
        application.accessibility->Release();
        application.accessibility = nullptr;
    }
}

namespace {

IAccPropServices* Services() {
    return Application != nullptr ? Application->Platform().accessibility : nullptr;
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
    if (IAccPropServices* services = Services()) {
        const MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
        services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                 properties, static_cast<int>(std::size(properties)));
    }
}
