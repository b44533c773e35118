#pragma once

#include "Controls.h"
#include "Forms.h"

/// The main window: the account-number field, the calculate button and the key field.
class TFrmPrincipal : public TForm {
public:
    TFrmPrincipal();

    // The controls of the form description, bound by name; the window owns them.
    TEdit* Edit_NumeroCpte = nullptr;
    TLabel* Label1 = nullptr;
    TButton* Btn_Calcul = nullptr;
    TEdit* Edit_Dorvak = nullptr;

    void Btn_CalculClick(TObject* Sender);
    void Edit_NumeroCpteKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

private:
    /// Puts the key of the typed account into the key field, or warns about its length.
    void CalculerCle();
};

/// The main window, once the program has created it.
extern TFrmPrincipal* FrmPrincipal;
