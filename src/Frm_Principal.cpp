/*
 * Turns the account typed in the main window into its RIB key: a button click and the Return key
 * both lead to CalculerCle, which checks the length, then fills the key field or warns.
 */
#include "Frm_Principal.h"

#include "AccountLayout.h"
#include "Application.h"
#include "MessageBoxStyle.h"
#include "UPasswordDecoding.h"
#include "Utf8.h"
#include "Utils_Dialogs.h"

TFrmPrincipal* FrmPrincipal = nullptr;

// The TForm base is built first, so Control can then look the fields up by name.
TFrmPrincipal::TFrmPrincipal()
    : TForm("TFRMPRINCIPAL"), Edit_NumeroCpte(Control<TEdit>("Edit_NumeroCpte")),
      Label1(Control<TLabel>("Label1")), Btn_Calcul(Control<TButton>("Btn_Calcul")),
      Edit_Dorvak(Control<TEdit>("Edit_Dorvak")) {
    Btn_Calcul->OnClick = [this](TObject* sender) { Btn_CalculClick(sender); };
    Edit_NumeroCpte->OnKeyDown = [this](TObject* sender, Word& key, TShiftState shift) {
        Edit_NumeroCpteKeyDown(sender, key, shift);
    };
}

void TFrmPrincipal::Btn_CalculClick(TObject* /*Sender*/) {
    CalculerCle();
}

void TFrmPrincipal::Edit_NumeroCpteKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/) {
    if (Key == VK_RETURN) {
        CalculerCle();
    }
}

void TFrmPrincipal::CalculerCle() {
    const String accountText = Edit_NumeroCpte->Text();
    // Counts characters, not bytes; 21 characters that don't form numbers make ComputeRibKey throw
    // before SetText runs.
    if (Utf8CharacterCount(accountText) == AccountLength) {
        Edit_Dorvak->SetText(ComputeRibKey(accountText));
        return;
    }
    ShowMessageBox("Le numéro de compte doit comporter exactement 21 chiffres.",
                   Application->Title(), MB_ICONWARNING);
    // The box is modal, so focus returns to the account field only once it is closed.
    Edit_NumeroCpte->SetFocus();
}
