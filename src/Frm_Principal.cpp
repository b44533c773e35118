#include "Frm_Principal.h"

#include "AccountLayout.h"
#include "Application.h"
#include "Characters.h"
#include "MessageBoxStyle.h"
#include "UPasswordDecoding.h"
#include "Utils_Dialogs.h"
#include "ui_Frm_Principal.h"

TFrmPrincipal* FrmPrincipal = nullptr;

TFrmPrincipal::TFrmPrincipal(QWidget* parent) : TForm(parent) {
    Ui::TFrmPrincipal form;
    form.setupUi(this);
    Edit_NumeroCpte = form.Edit_NumeroCpte;
    Label1 = form.Label1;
    Btn_Calcul = form.Btn_Calcul;
    Edit_Dorvak = form.Edit_Dorvak;
    Loaded();
    Btn_Calcul->OnClick = [this](QObject* sender) { Btn_CalculClick(sender); };
    Edit_NumeroCpte->OnKeyDown = [this](QObject* sender, Word& key, TShiftState shift) {
        Edit_NumeroCpteKeyDown(sender, key, shift);
    };
}

void TFrmPrincipal::Btn_CalculClick(QObject* /*Sender*/) {
    CalculerCle();
}

void TFrmPrincipal::Edit_NumeroCpteKeyDown(QObject* /*Sender*/, Word& Key, TShiftState /*Shift*/) {
    if (Key == VK_RETURN) {
        CalculerCle();
    }
}

void TFrmPrincipal::CalculerCle() {
    const QString accountText = Edit_NumeroCpte->text();
    if (static_cast<std::size_t>(CharacterCount(accountText)) == AccountLength) {
        Edit_Dorvak->SetText(QString::fromStdString(ComputeRibKey(accountText.toStdString())));
        return;
    }
    ShowMessageBox(QStringLiteral("Le numéro de compte doit comporter exactement 21 chiffres."),
                   Application->Title(), MB_ICONWARNING);
    Edit_NumeroCpte->SetFocus();
}
