// A page whose window cannot be built: its description names a control that no platform has.
#include "Application.h"
#include "Forms.h"
#include "Startup.h"

namespace {

FormDescription BrokenDescription() {
    FormDescription description;
    description.className = "TFrmCasse";
    description.caption = "Casse";
    description.clientWidth = 100;
    description.clientHeight = 30;
    description.controls.push_back({.className = "TListBox", .name = "Liste"});
    return description;
}

class TFrmCasse : public TForm {
public:
    TFrmCasse() : TForm(BrokenDescription()) {}
};

TFrmCasse* FrmCasse = nullptr;

} // namespace

int main(int argc, char* argv[]) {
    return RunApplication(argc, argv, [] { Application->CreateForm(FrmCasse); });
}
