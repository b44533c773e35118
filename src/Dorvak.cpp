#include "Application.h"
#include "Frm_Principal.h"
#include "Startup.h"

namespace {

int Dorvak(int argc, char* argv[]) {
    return RunApplication(argc, argv, [] { Application->CreateForm(FrmPrincipal); });
}

} // namespace

#ifdef _WIN32
struct HINSTANCE__;

// The entry point of a Windows GUI program. The program reads no arguments.
extern "C" int __stdcall wWinMain(HINSTANCE__* /*instance*/, HINSTANCE__* /*previous*/,
                                  wchar_t* /*commandLine*/, int /*show*/) {
    return Dorvak(0, nullptr);
}
#else
int main(int argc, char* argv[]) {
    return Dorvak(argc, argv);
}
#endif
