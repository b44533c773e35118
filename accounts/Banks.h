#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

/// The bank behind a code: each country's list of bank codes with the institution's name and
/// BICs (accounts/banks/), built into sorted arrays. A look-up by code reads the few records
/// of its hundred, one by BIC searches an index of BICs; nothing is read or allocated when the
/// program runs.

namespace accounts {

/// One bank of a list.
class Bank {
public:
    struct Record; // the list's own form

    explicit Bank(const Record& record) noexcept : record_(&record) {}

    [[nodiscard]] std::string_view Country() const noexcept; // "FR", "MC"
    [[nodiscard]] std::string_view Code() const noexcept;    // five digits
    [[nodiscard]] std::string_view Name() const noexcept;    // UTF-8, as the register has it
    /// How many BICs the list gives the bank: 0 where none is known.
    [[nodiscard]] std::size_t BicCount() const noexcept;
    /// The BIC at `index`, 8 or 11 characters: the bank's own first.
    [[nodiscard]] std::string_view BicAt(std::size_t index) const noexcept;
    /// The bank's own BIC; empty where none is known.
    [[nodiscard]] std::string_view Bic() const noexcept {
        return BicCount() > 0 ? BicAt(0) : std::string_view();
    }
    /// Whether one of the bank's BICs has the institution, country and location of `bic`, its
    /// first eight characters (upper case): what a payment goes by.
    [[nodiscard]] bool HasBic(std::string_view bic) const noexcept;
    /// A code the register no longer lists, kept because accounts still carry it.
    [[nodiscard]] bool Delisted() const noexcept;

    friend bool operator==(const Bank& a, const Bank& b) noexcept { return a.record_ == b.record_; }

private:
    const Record* record_;
};

/// The month of the lists' data ("2026-11"): the oldest list's. A literal's characters, with
/// its NUL after them.
[[nodiscard]] std::string_view BankListDate() noexcept;

/// How many banks the lists hold, and each by its place (by country, then code).
[[nodiscard]] std::size_t BankCount() noexcept;
[[nodiscard]] Bank BankAt(std::size_t index) noexcept;

/// The bank of a country's code (`country` upper case); none when the country has no list or
/// its list does not have the code.
[[nodiscard]] std::optional<Bank> FindBank(std::string_view country,
                                           std::string_view code) noexcept;

/// The country whose list names the banks of an account of `country`: France's for its
/// territories, whose RIBs carry French bank codes; empty for a country without a list.
[[nodiscard]] std::string_view BankListCountry(std::string_view country) noexcept;

/// Where a right RIB (23 characters) or IBAN (electronic, upper case) has its bank: the
/// country whose list names it, and the bank code; both empty when its country has no list.
struct BankCode {
    std::string_view country;
    std::string_view code;
};
[[nodiscard]] BankCode BankCodeOf(std::string_view canonical) noexcept;

/// The bank of a right RIB or IBAN, at its BankCodeOf; none when its country has no list or
/// the list does not have its code.
[[nodiscard]] std::optional<Bank> BankOfAccount(std::string_view canonical) noexcept;

/// The banks whose BICs have the first eight characters of `bic` (upper case): `count` of
/// them, from `first`; listed codes before delisted ones, and among each, the banks whose own
/// BIC it is (head office before branches) before the others.
struct BicHolders {
    std::size_t first = 0;
    std::size_t count = 0;
};
[[nodiscard]] BicHolders FindBicHolders(std::string_view bic) noexcept;
[[nodiscard]] Bank BicHolderAt(std::size_t index) noexcept;

/// How French says "of" before a bank's name: "du Crédit lyonnais", "de la Banque Palatine",
/// "de l'Union de banques arabes et françaises", "d'ING Bank NV", "de BNP Paribas"; a name
/// that starts with its own article keeps it ("de La Banque Postale") or contracts it ("Le X":
/// "du X"). What to write before `rest`.
struct FrenchOf {
    std::string_view of;
    std::string_view rest;
};
[[nodiscard]] FrenchOf OfBank(std::string_view name) noexcept;

} // namespace accounts
