#include "Application.h"
#include "Frm_Principal.h"
#include "Startup.h"

int main(int argc, char* argv[]) {
    return RunApplication(argc, argv, [] { Application->CreateForm(FrmPrincipal); });
}
