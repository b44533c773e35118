// The bank lists as built into the program: the lists' own soundness, then what is found
// for well-known codes, accounts and BICs.
#include "Answer.h"
#include "Banks.h"
#include "Bic.h"
#include "Iban.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>

namespace {

using accounts::Bank;

// A regeneration that went wrong fails here rather than naming banks wrongly: each code five
// digits, once, in order; each BIC of a BIC's form and of its list's country (France's list
// holds the territories' banks too); each name readable.
TEST(Banks, TheListsAreSound) {
    std::map<std::string, std::size_t> perCountry;
    std::string previous;
    std::size_t withBic = 0;
    for (std::size_t i = 0; i < accounts::BankCount(); ++i) {
        const Bank bank = accounts::BankAt(i);
        const std::string country(bank.Country());
        const std::string code(bank.Code());
        SCOPED_TRACE(country + " " + code);
        ASSERT_EQ(code.size(), 5U);
        EXPECT_TRUE(accounts::AllDigits(code.data(), code.size()));
        EXPECT_LT(previous, country + code) << "pas dans l'ordre, ou en double";
        previous = country + code;
        ++perCountry[country];

        EXPECT_EQ(accounts::FindBank(bank.Country(), bank.Code()), bank);
        EXPECT_GE(bank.Name().size(), 2U);
        for (const char c : bank.Name()) {
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) << bank.Name();
        }
        EXPECT_EQ(bank.Name().find("  "), std::string_view::npos) << bank.Name();
        withBic += bank.BicCount() > 0 ? 1U : 0U;
        for (std::size_t b = 0; b < bank.BicCount(); ++b) {
            const std::string_view bic = bank.BicAt(b);
            std::size_t position = 0;
            EXPECT_TRUE(accounts::BicError(bic, position).Empty()) << bic;
            const std::string_view bicCountry = bic.substr(4, 2);
            EXPECT_TRUE(country == "MC" ? bicCountry == "MC"
                                        : bicCountry != "MC" && IsRibCountry(bicCountry))
                << bic;
            EXPECT_TRUE(bank.HasBic(bic));
        }
    }
    EXPECT_GT(perCountry["FR"], 700U);
    EXPECT_GT(perCountry["MC"], 15U);
    EXPECT_EQ(perCountry.size(), 2U);
    EXPECT_GT(withBic, 500U);
    EXPECT_EQ(accounts::BankListDate().size(), 7U);
    EXPECT_EQ(accounts::BankListDate().substr(0, 3), "202");
}

TEST(Banks, WellKnownCodes) {
    struct Case {
        std::string_view country, code, name, bic;
        bool delisted;
    };
    for (const Case& c : {
             Case{"FR", "30004", "BNP Paribas", "BNPAFRPP", false},
             Case{"FR", "30002", "Crédit lyonnais", "CRLYFRPP", false},
             Case{"FR", "30003", "Société générale s.a.", "SOGEFRPP", false},
             Case{"FR", "20041", "La Banque Postale", "PSSTFRPP", false},
             Case{"FR", "12006", "Caisse régionale de crédit agricole mutuel de la Corse",
                  "AGRIFRPP820", false},
             Case{"FR", "00006", "Caisse des dépôts et consignations - fonds d'épargne", "", false},
             Case{"FR", "30076", "CREDIT DU NORD", "NORDFRPP", true},
             Case{"MC", "30004", "BNP PARIBAS", "BNPAMCM1", false},
             Case{"MC", "17569", "CMB MONACO", "CMBMMCMX", false},
         }) {
        SCOPED_TRACE(std::string(c.country) + " " + std::string(c.code));
        const std::optional<Bank> bank = accounts::FindBank(c.country, c.code);
        ASSERT_TRUE(bank.has_value());
        EXPECT_EQ(bank->Name(), c.name);
        EXPECT_EQ(bank->Bic(), c.bic);
        EXPECT_EQ(bank->Delisted(), c.delisted);
    }
    // A code that is not listed, and what cannot be a code.
    for (const auto& [country, code] :
         {std::pair{"FR", "99999"}, std::pair{"MC", "17570"}, std::pair{"DE", "30004"},
          std::pair{"FR", "3000"}, std::pair{"FR", "300040"}, std::pair{"FR", "3000A"},
          std::pair{"fr", "30004"}, std::pair{"", ""}}) {
        EXPECT_FALSE(accounts::FindBank(country, code).has_value()) << country << code;
    }
}

TEST(Banks, TheBankOfAnAccount) {
    struct Case {
        std::string_view account, name; // "" for no bank
    };
    for (const Case& c : {
             Case{"30004000011234567890173", "BNP Paribas"},           // a RIB
             Case{"FR7630004000011234567890173", "BNP Paribas"},       // its IBAN
             Case{"FR1420041010050500013M02606", "La Banque Postale"}, // a letter in the account
             Case{"GP1120041010050500013M02606", "La Banque Postale"}, // a territory: France's list
             Case{"MC5830004000011234567890173", "BNP PARIBAS"},       // Monaco's own list
             Case{"MC5811222000010123456789030", ""},                  // not in Monaco's list
             Case{"99999000011234567890173", ""},                      // not in France's
             Case{"DE89370400440532013000", ""},                       // no list for Germany
             Case{"FR76300040000112345678901", ""},                    // not an IBAN's length
         }) {
        SCOPED_TRACE(std::string(c.account));
        const std::optional<Bank> bank = accounts::BankOfAccount(c.account);
        EXPECT_EQ(bank.has_value(), !c.name.empty());
        if (bank) {
            EXPECT_EQ(bank->Name(), c.name);
        }
    }
}

// A BIC's holders by its first eight characters, the bank it is the own BIC of first.
TEST(Banks, TheBanksOfABic) {
    const accounts::BicHolders crly = accounts::FindBicHolders("CRLYFRPP");
    ASSERT_EQ(crly.count, 1U);
    EXPECT_EQ(accounts::BicHolderAt(crly.first).Code(), "30002");
    EXPECT_EQ(accounts::FindBicHolders("CRLYFRPPXXX").count, 1U);

    const accounts::BicHolders bnp = accounts::FindBicHolders("BNPAFRPPPAC");
    ASSERT_GE(bnp.count, 3U); // 11498, 30004, 41329
    for (std::size_t i = bnp.first; i < bnp.first + bnp.count; ++i) {
        EXPECT_EQ(accounts::BicHolderAt(i).Name(), "BNP Paribas");
        EXPECT_TRUE(accounts::BicHolderAt(i).HasBic("BNPAFRPP"));
    }
    // Listed codes before delisted ones: Crédit du Nord's BIC is only delisted codes'.
    const accounts::BicHolders agri = accounts::FindBicHolders("AGRIFRPP");
    ASSERT_GT(agri.count, 30U);
    EXPECT_EQ(accounts::BicHolderAt(agri.first).Code(), "30006"); // its own BIC, AGRIFRPP
    const accounts::BicHolders ccbp = accounts::FindBicHolders("CCBPFRPP");
    ASSERT_GT(ccbp.count, 5U);
    EXPECT_FALSE(accounts::BicHolderAt(ccbp.first).Delisted());
    EXPECT_TRUE(accounts::BicHolderAt(ccbp.first + ccbp.count - 1).Delisted());

    EXPECT_EQ(accounts::FindBicHolders("ZZZZFRPP").count, 0U);
    EXPECT_EQ(accounts::FindBicHolders("CRLYFRP").count, 0U);
    EXPECT_EQ(accounts::FindBicHolders("").count, 0U);
}

// "of" before a bank's name, as the row's sentence writes it.
TEST(Banks, OfABanksName) {
    for (const auto& [name, of, rest] : {
             std::tuple{"Crédit lyonnais", "du ", "Crédit lyonnais"},
             std::tuple{"CREDIT DU NORD", "du ", "CREDIT DU NORD"},
             std::tuple{"Société générale s.a.", "de la ", "Société générale s.a."},
             std::tuple{"BANQUE FIDUCIAL", "de la ", "BANQUE FIDUCIAL"},
             std::tuple{"Caisse d'Epargne CEPAC", "de la ", "Caisse d'Epargne CEPAC"},
             std::tuple{"Établissement X", "de l'", "Établissement X"},
             std::tuple{"Union de banques arabes et françaises - U.B.A.F.", "de l'",
                        "Union de banques arabes et françaises - U.B.A.F."},
             std::tuple{"Edmond de Rothschild (France)", "d'", "Edmond de Rothschild (France)"},
             std::tuple{"ING Bank NV", "d'", "ING Bank NV"},
             std::tuple{"La Banque Postale", "de ", "La Banque Postale"},
             std::tuple{"Le Crédit X", "du ", "Crédit X"},
             std::tuple{"Les Banques Y", "des ", "Banques Y"},
             std::tuple{"BNP Paribas", "de ", "BNP Paribas"},
             std::tuple{"Créatis", "de ", "Créatis"},
         }) {
        const accounts::FrenchOf said = accounts::OfBank(name);
        EXPECT_EQ(said.of, of) << name;
        EXPECT_EQ(said.rest, rest) << name;
    }
}

} // namespace
