#pragma once

#include "Controls.h"
#include "Forms.h"
#include "ui_Frm_Principal.h"

/// The main window: the account-number field, the calculate button and the key field.
class TFrmPrincipal : public TForm, private Ui::TFrmPrincipal {
public:
    explicit TFrmPrincipal(QWidget* parent = nullptr);

    // The controls of the form description, bound by name.
    using Ui::TFrmPrincipal::Btn_Calcul;
    using Ui::TFrmPrincipal::Edit_Dorvak;
    using Ui::TFrmPrincipal::Edit_NumeroCpte;
    using Ui::TFrmPrincipal::Label1;

    void Btn_CalculClick(QObject* Sender);
    void Edit_NumeroCpteKeyDown(QObject* Sender, Word& Key, TShiftState Shift);

private:
    /// Puts the key of the typed account into the key field, or warns about its length.
    void CalculerCle();
};

/// The main window, once the program has created it.
extern TFrmPrincipal* FrmPrincipal;
