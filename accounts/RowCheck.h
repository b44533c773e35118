#pragma once

#include "AccountLayout.h"
#include "Answer.h"
#include "Banks.h"
#include "FixedText.h"
#include "Iban.h"
#include "LineReader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

/// A row of a list: the identifiers it holds for one account (a RIB, in one cell or in the
/// four of its parts, an IBAN, a BIC), each answered alone, then checked against the others.
/// ribkey answers the rows of CSV files and workbooks so, and the C interface a row it is
/// given: the same sentences. Written for any text type with `+=` of a string_view (ribkey's
/// std::string, whose column names have no length limit; the C interface's FixedText, which
/// allocates nothing).

namespace accounts {

/// The widths of a RIB's four parts: bank code, branch code, account number, key.
inline constexpr std::array<std::size_t, 4> RibPartWidths{BankLength, BranchLength,
                                                          AccountNumberLength, RibKeyLength};

/// What the parts of a RIB in several cells come to.
enum class PartsRead : unsigned char { Blank, Bad, Joined };

/// The parts of a RIB read from their cells, each as a line (three parts, without the key, or
/// four), named by `labels` in errors: each of its width, the bank code of digits when the key
/// is there, joined into `joined`. Bad with the error, " : <label> : …", in `error`, and why in
/// `reason`.
template <class Text>
PartsRead JoinRibParts(std::span<const Line> parts, std::span<const std::string_view> labels,
                       Language language, Line& joined, Text& error, Reason& reason) {
    const bool english = language == Language::English;
    const std::string_view colon = english ? ": " : " : ";
    bool blank = true;
    for (std::size_t slot = 0; slot < parts.size(); ++slot) {
        if (parts[slot].Bad()) {
            reason = Reason::Character;
            error += " : ";
            error += labels[slot];
            error += ", position ";
            AppendNumber(error, parts[slot].badPosition);
            error += colon;
            if (english) {
                error += BadCharacterInEnglish(parts[slot].badCharacter.View()).View();
            } else {
                error += parts[slot].badCharacter.View();
            }
            return PartsRead::Bad;
        }
        blank = blank && parts[slot].significant == 0;
    }
    if (blank) {
        return PartsRead::Blank;
    }
    const bool withKey = parts.size() == RibPartWidths.size();
    joined = Line();
    for (std::size_t slot = 0; slot < parts.size(); ++slot) {
        const std::size_t width = RibPartWidths[slot];
        const std::size_t significant = parts[slot].significant;
        const std::string_view kept = parts[slot].Kept();
        if (significant != width) {
            reason = Reason::Length;
            error += " : ";
            error += labels[slot];
            error += colon;
            if (significant == 0) {
                error += english ? "empty" : "vide";
                return PartsRead::Bad;
            }
            AppendNumber(error, significant);
            error += english
                         ? (significant > 1 ? " characters instead of " : " character instead of ")
                         : (significant > 1 ? " caractères au lieu de " : " caractère au lieu de ");
            AppendNumber(error, width);
            // A column of numbers loses its leading zeros in a spreadsheet (a code guichet
            // 00001 shown as 1); putting them back could as well hide a missing digit.
            if (significant < width && std::all_of(kept.begin(), kept.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; })) {
                error += english ? " (leading zeros lost by the spreadsheet?)"
                                 : " (des zéros en tête perdus par le tableur ?)";
            }
            return PartsRead::Bad;
        }
        const auto notDigit =
            std::find_if(kept.begin(), kept.end(), [](char c) { return c < '0' || c > '9'; });
        if (withKey && slot == 0 && notDigit != kept.end()) {
            reason = Reason::Format;
            error += " : ";
            error += labels[slot];
            error += colon;
            error += english ? "“" : "« ";
            error += std::string_view(&*notDigit, 1);
            error += english ? "” (position " : " » (position ";
            AppendNumber(error, static_cast<std::size_t>(notDigit - kept.begin() + 1));
            error += english ? ") is not a digit" : ") n'est pas un chiffre";
            return PartsRead::Bad;
        }
        std::copy(kept.begin(), kept.end(),
                  joined.keptCharacters.begin() + static_cast<std::ptrdiff_t>(joined.significant));
        joined.significant += width;
    }
    return PartsRead::Joined;
}

/// One identifier of a row, once answered alone.
struct RowIdentifier {
    std::string_view label; // as the row's answer names it: a column's name, "IBAN"
    Verdict verdict = Verdict::Blank;
    Reason reason = Reason::None;
    /// Correctable and Doubtful: the answer ("à corriger : …"); Invalid: the error, to follow
    /// the label (" : …", ", position 5 : …").
    std::string_view said;
    /// Invalid: the error names the identifier already (" : <label> : …"), as the errors of a
    /// RIB's parts name their cells.
    bool namesItself = false;
    /// Valid: its letters and digits, upper case, without a word "IBAN" in front.
    std::string_view canonical;
    /// Valid: a RIB in its parts' cells, whatever its characters look like.
    bool ribOfParts = false;
};

/// What a right identifier is, from its characters: a RIB of 23 starts with a digit, a BIC has
/// 8 or 11 characters, an IBAN at least 15.
[[nodiscard]] inline Kind KindOfRight(std::string_view canonical) noexcept {
    if (canonical.size() == RibLength && canonical[0] >= '0' && canonical[0] <= '9') {
        return Kind::Rib;
    }
    return canonical.size() == 8 || canonical.size() == 11 ? Kind::Bic : Kind::Iban;
}

/// The answer to a row.
template <class Text> struct RowAnswer {
    /// Valid: every identifier right and agreeing; Correctable or Doubtful: `text` gives each
    /// finding, the doubts first; Invalid: `text` gives the errors first, then the rest, with
    /// " : " in front, to follow the row's name.
    Verdict verdict = Verdict::Blank;
    Reason reason = Reason::None; // the first finding's
    Text text;
    /// The right RIB, IBAN and BIC of the row, as RowIdentifier::canonical: the first of each
    /// kind; empty where the row has none.
    std::string_view rib, iban, bic;
};

/// Each identifier's finding, then what they say of each other: two RIBs or two IBANs that
/// differ, an IBAN that is not the RIB's or of another country, a BIC of another country than
/// the account's (France, Monaco and the territories count as one: their banks and accounts
/// cross their borders), a BIC that the bank lists give another bank than the account's (its
/// first eight characters none of the account's bank's BICs).
template <class Text>
void AnswerRow(std::span<const RowIdentifier> identifiers, Language language,
               RowAnswer<Text>& answer) {
    const bool english = language == Language::English;
    // Findings by rank, in the row's order within each: errors, doubts, corrections.
    struct Finding {
        const RowIdentifier* identifier = nullptr; // its own answer; else `between`
        Reason reason = Reason::None;
        int rank = 0; // 0 an error, 1 to verify, 2 to correct
        std::string_view first, second, country, otherCountry;
        enum class Between : unsigned char {
            None,
            NotSame,
            IbanOfOtherCountry,
            NotRibsIban,
            BicOfOtherCountry,
            BicOfOtherBank
        } between = Between::None;
        // BicOfOtherBank: the BIC (`first`) and its bank (`second`), with how many other banks
        // by name have it; the account's bank code and bank.
        std::size_t others = 0;
        std::string_view code, bank;
    };
    std::array<Finding, 16> findings{};
    std::size_t count = 0;
    const auto add = [&](const Finding& finding) {
        if (count < findings.size()) {
            findings[count++] = finding;
        }
    };
    const auto make = [](const RowIdentifier* identifier, Reason reason, int rank) {
        Finding finding;
        finding.identifier = identifier;
        finding.reason = reason;
        finding.rank = rank;
        return finding;
    };
    struct Known {
        std::string_view canonical;
        std::string_view label;
    };
    Known rib{}, iban{}, bic{};
    bool blank = true;
    bool oneAccount = true; // no two identifiers of different accounts: the bank is the row's
    for (const RowIdentifier& identifier : identifiers) {
        blank = blank && identifier.verdict == Verdict::Blank;
        switch (identifier.verdict) {
        case Verdict::Blank:
            break;
        case Verdict::Invalid:
            add(make(&identifier, identifier.reason, 0));
            break;
        case Verdict::Correctable:
        case Verdict::Doubtful:
            add(make(&identifier, identifier.reason,
                     identifier.verdict == Verdict::Correctable ? 2 : 1));
            break;
        case Verdict::Valid: {
            const Kind kind = identifier.ribOfParts ? Kind::Rib : KindOfRight(identifier.canonical);
            Known& known = kind == Kind::Rib ? rib : kind == Kind::Iban ? iban : bic;
            if (!known.canonical.empty() && known.canonical != identifier.canonical) {
                Finding finding = make(nullptr, Reason::NotSameAccount, 1);
                finding.first = known.label;
                finding.second = identifier.label;
                finding.between = Finding::Between::NotSame;
                add(finding);
                oneAccount = false;
            } else if (known.canonical.empty()) {
                known = {identifier.canonical, identifier.label};
            }
            break;
        }
        }
    }
    answer.rib = rib.canonical;
    answer.iban = iban.canonical;
    answer.bic = bic.canonical;
    if (blank) {
        answer.verdict = Verdict::Blank;
        answer.reason = Reason::Empty;
        return;
    }
    if (!rib.canonical.empty() && !iban.canonical.empty()) {
        const std::string_view country = iban.canonical.substr(0, 2);
        Finding finding = make(nullptr, Reason::OtherCountry, 1);
        finding.country = country;
        if (!IsRibCountry(country)) {
            finding.between = Finding::Between::IbanOfOtherCountry;
            add(finding);
            oneAccount = false;
        } else if (iban.canonical.substr(4) != rib.canonical) {
            finding.reason = Reason::NotSameAccount;
            finding.between = Finding::Between::NotRibsIban;
            add(finding);
            oneAccount = false;
        }
    }
    if (!bic.canonical.empty() && (!iban.canonical.empty() || !rib.canonical.empty())) {
        const std::string_view bicCountry = bic.canonical.substr(4, 2);
        const std::string_view accountCountry =
            !iban.canonical.empty() ? iban.canonical.substr(0, 2) : std::string_view("FR");
        if (!(bicCountry == accountCountry ||
              (IsRibCountry(bicCountry) && IsRibCountry(accountCountry)))) {
            Finding finding = make(nullptr, Reason::OtherCountry, 1);
            finding.between = Finding::Between::BicOfOtherCountry;
            finding.country = bicCountry;
            finding.otherCountry = iban.canonical.empty() ? std::string_view() : accountCountry;
            add(finding);
        } else if (const std::optional<Bank> bank =
                       oneAccount
                           ? BankOfAccount(!iban.canonical.empty() ? iban.canonical : rib.canonical)
                           : std::nullopt;
                   bank && !bank->HasBic(bic.canonical)) {
            // Claimed only where the lists know both banks, and the BIC's is another code's
            // (BNP Paribas' code in Monaco has a BIC of its own).
            const BicHolders holders = FindBicHolders(bic.canonical);
            bool sameCode = false;
            std::size_t names = 0;
            for (std::size_t i = holders.first; i < holders.first + holders.count; ++i) {
                const Bank holder = BicHolderAt(i);
                sameCode = sameCode || holder.Code() == bank->Code();
                bool named = false;
                for (std::size_t j = holders.first; j < i && !named; ++j) {
                    named = BicHolderAt(j).Name() == holder.Name();
                }
                names += named ? 0 : 1;
            }
            if (holders.count > 0 && !sameCode) {
                Finding finding = make(nullptr, Reason::OtherBank, 1);
                finding.between = Finding::Between::BicOfOtherBank;
                finding.first = bic.canonical;
                finding.second = BicHolderAt(holders.first).Name();
                finding.others = names - 1;
                finding.code = bank->Code();
                finding.bank = bank->Name();
                add(finding);
            }
        }
    }
    if (count == 0) {
        answer.verdict = Verdict::Valid;
        answer.reason = Reason::None;
        return;
    }
    std::stable_sort(findings.begin(), findings.begin() + static_cast<std::ptrdiff_t>(count),
                     [](const Finding& a, const Finding& b) { return a.rank < b.rank; });
    const std::string_view verify = english ? "to verify: " : "à vérifier : ";
    Text& text = answer.text;
    if (findings[0].rank == 0) {
        text += " : ";
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Finding& finding = findings[i];
        if (i > 0) {
            text += " ; ";
        }
        if (const RowIdentifier* identifier = finding.identifier) {
            const std::string_view said = identifier->said;
            if (finding.rank == 0) {
                // The error names its identifier already when it starts with it.
                const bool named =
                    identifier->namesItself ||
                    (said.starts_with(" : ") && said.substr(3).starts_with(identifier->label));
                if (named) {
                    text += said.substr(3);
                } else {
                    text += identifier->label;
                    // Errors begin with French's joint in either language (" : …").
                    if (english && said.starts_with(" : ")) {
                        text += ": ";
                        text += said.substr(3);
                    } else {
                        text += said;
                    }
                }
            } else {
                // "à corriger : <label> : FR76 …": the label after the answer's first word.
                const std::string_view joint = english ? ": " : " : ";
                const std::size_t colon = said.find(joint);
                text += said.substr(0, colon);
                text += joint;
                text += identifier->label;
                if (colon != std::string_view::npos) {
                    text += said.substr(colon);
                }
            }
            continue;
        }
        text += verify;
        switch (finding.between) {
        case Finding::Between::NotSame:
            text += finding.first;
            text += english ? " and " : " et ";
            text += finding.second;
            text += english ? " are not the same account" : " ne sont pas le même compte";
            break;
        case Finding::Between::IbanOfOtherCountry:
            text += english ? "the IBAN is of another country (" : "l'IBAN est d'un autre pays (";
            text += finding.country;
            text += english ? ") than the RIB" : ") que le RIB";
            break;
        case Finding::Between::NotRibsIban:
            text += english ? "the IBAN is not the RIB's" : "l'IBAN n'est pas celui du RIB";
            break;
        case Finding::Between::BicOfOtherCountry:
            text += english ? "the BIC is of another country (" : "le BIC est d'un autre pays (";
            text += finding.country;
            if (finding.otherCountry.empty()) {
                text += english ? ") than the RIB" : ") que le RIB";
            } else {
                text += english ? ") than the IBAN (" : ") que l'IBAN (";
                text += finding.otherCountry;
                text += ")";
            }
            break;
        case Finding::Between::BicOfOtherBank:
            // "le BIC CRLYFRPP est celui du Crédit lyonnais, le code banque 30004 celui de BNP
            // Paribas", the BIC's other banks counted where it has several.
            {
                const FrenchOf holder =
                    english ? FrenchOf{"", finding.second} : OfBank(finding.second);
                const FrenchOf account =
                    english ? FrenchOf{"", finding.bank} : OfBank(finding.bank);
                text += english ? "BIC " : "le BIC ";
                text += finding.first;
                text += english ? " belongs to " : " est celui ";
                text += holder.of;
                text += holder.rest;
                if (finding.others > 0) {
                    text += english ? " and " : " et de ";
                    AppendNumber(text, finding.others);
                    text += english ? (finding.others > 1 ? " other institutions"
                                                          : " other institution")
                                    : (finding.others > 1 ? " autres établissements"
                                                          : " autre établissement");
                }
                text += english ? ", bank code " : ", le code banque ";
                text += finding.code;
                text += english ? " to " : " celui ";
                text += account.of;
                text += account.rest;
            }
            break;
        case Finding::Between::None:
            break;
        }
    }
    answer.reason = findings[0].reason;
    answer.verdict = findings[0].rank == 0   ? Verdict::Invalid
                     : findings[0].rank == 1 ? Verdict::Doubtful
                                             : Verdict::Correctable;
}

} // namespace accounts
