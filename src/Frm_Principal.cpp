#include "Frm_Principal.h"

#include "Application.h"
#include "MessageBoxStyle.h"
#include "UPasswordDecoding.h"
#include "Utils_Dialogs.h"

TFrmPrincipal* FrmPrincipal = nullptr;

namespace {

constexpr qsizetype AccountLength = 21;

// Characters as the user sees them count one each: a surrogate pair is one.
qsizetype CharacterCount(const QString& text) {
    qsizetype count = text.size();
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate()) {
            --count;
        }
    }
    return count;
}

} // namespace

TFrmPrincipal::TFrmPrincipal(QWidget* parent) : TForm(parent) {
    setupUi(this);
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
    if (CharacterCount(accountText) == AccountLength) {
        Edit_Dorvak->SetText(QString::fromStdString(ComputeRibKey(accountText.toStdString())));
        return;
    }
    ShowMessageBox(QStringLiteral("Le numéro de compte doit comporter exactement 21 chiffres."),
                   Application->Title(), MB_ICONWARNING);
    Edit_NumeroCpte->SetFocus();
}
