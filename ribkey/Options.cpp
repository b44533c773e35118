#include "Options.h"

#include "Banks.h"
#include "Iban.h"
#include "IbanRegistry.h"

#include <algorithm>
#include <charconv>
#include <getopt.h>

namespace ribkey {

const char* const HelpText =
    "Utilisation : ribkey [OPTION]... [COMPTE]...\n"
    "         ou : ribkey --csv [OPTION]... [FICHIER.csv]\n"
    "         ou : ribkey --csv [OPTION]... CLASSEUR.xlsx -o AUTRE.xlsx (ou .ods)\n"
    "Calcule la clé RIB de chaque COMPTE : les 21 caractères du code banque, du code\n"
    "guichet et du numéro de compte, lettres et chiffres, en majuscules ou en\n"
    "minuscules, avec ou sans espaces entre eux (« 30004 00001 12345678901 »). Pour\n"
    "la clé, les lettres comptent selon la table des RIB dans chacun des trois\n"
    "groupes, comme dans la fenêtre de Dorvak. Sans COMPTE, lit un compte par ligne\n"
    "sur l'entrée standard et écrit une ligne par ligne lue, dans le même ordre.\n"
    "\n"
    "  -c, --check         vérifie des RIB complets (23 caractères, clé comprise),\n"
    "                      des IBAN de tous les pays nommés plus bas et des BIC\n"
    "                      (8 ou 11 caractères)\n"
    "  -i, --iban          écrit l'IBAN de chaque compte au lieu de sa clé ; un RIB\n"
    "                      de 23 caractères n'a d'IBAN que si sa clé est la bonne\n"
    "  -p, --pays=PAYS     avec --iban, le pays des IBAN écrits : FR (par défaut),\n"
    "                      ou tout pays nommé plus bas ; hors de FR, MC et des\n"
    "                      territoires, le compte est celui du pays, ses parties\n"
    "                      dans l'ordre, avec ou sans ses caractères de contrôle\n"
    "                      nationaux (calculés s'ils manquent, vérifiés sinon)\n"
    "      --details       vérifie chaque RIB ou IBAN et l'écrit décomposé, après\n"
    "                      une ligne d'en-tête, en champs séparés par des\n"
    "                      tabulations : pays, chiffres de contrôle, code banque,\n"
    "                      code guichet, numéro de compte, clé nationale, banque et\n"
    "                      BIC (avec --csv, en huit colonnes)\n"
    "      --bic           vérifie chaque RIB ou IBAN et écrit le BIC de sa banque,\n"
    "                      d'après la liste des banques de France et de Monaco\n"
    "                      (« BIC inconnu : ... » quand elle ne le donne pas)\n"
    "  -e, --electronique  avec --iban ou --check, écrit les IBAN sans espaces\n"
    "                      (format électronique, celui des fichiers de virements)\n"
    "                      au lieu de les grouper par quatre\n"
    "      --csv, --tableur\n"
    "                      lit un fichier CSV de tableur, ou un classeur .xlsx ou\n"
    "                      .ods, et l'écrit tel quel, une colonne en plus : la clé\n"
    "                      (« Clé RIB »), l'IBAN avec --iban, le BIC avec --bic\n"
    "                      (une colonne « BIC » vide remplie, un BIC déjà là\n"
    "                      comparé), ou la réponse de --check (« Vérification »)\n"
    "      --colonnes=LISTE\n"
    "                      avec --csv, les colonnes des comptes, par leur nom\n"
    "                      dans l'en-tête, leur numéro ou leurs lettres (C,D,E),\n"
    "                      séparés par des virgules\n"
    "      --entete=N      avec --csv, la ligne de l'en-tête (sinon, la première des\n"
    "                      dix premières où les colonnes sont reconnues)\n"
    "  -o, --sortie=FICHIER\n"
    "                      avec --csv, écrit dans FICHIER au lieu de la sortie\n"
    "                      standard ; pour un classeur, le classeur écrit, du même\n"
    "                      format, le classeur lu restant tel quel\n"
    "      --feuille=NOM   avec --csv, la feuille du classeur (sinon, la première\n"
    "                      qui n'est pas masquée)\n"
    "  -j, --threads=N     répond sur N fils d'exécution, de 1 à 64 (par défaut, un\n"
    "                      par processeur pour un fichier de 64 Mo ou plus, un\n"
    "                      seul sinon ; un second pour compresser un classeur) ;\n"
    "                      les réponses, leur ordre, les messages et l'état de\n"
    "                      sortie restent ceux d'un seul\n"
    "  -h, --help          affiche cette aide et quitte\n"
    "  -V, --version       affiche la version et quitte\n"
    "\n"
    "Réponses de --check :\n"
    "  juste                la clé RIB, et pour un IBAN ses chiffres de contrôle et\n"
    "                       ses chiffres de contrôle nationaux s'il en a, sont bons\n"
    "  à corriger : IBAN    pour un IBAN, l'un des deux est faux, l'autre garantit\n"
    "                       le compte : IBAN est le bon IBAN\n"
    "  à vérifier : ...     rien ne garantit le compte (la clé d'un RIB qui ne lui\n"
    "                       correspond pas, car l'erreur peut être dans le compte\n"
    "                       comme dans la clé ; pour un IBAN, les deux faux, ou un\n"
    "                       pays sans chiffres de contrôle nationaux) : aucun\n"
    "                       numéro n'est proposé\n"
    "\n"
    "Pays des IBAN, par contrôle (* : format national, hors du registre des IBAN) :\n"
    "  clé RIB : FR, MC, BL, GF, GP, MF, MQ, NC, PF, PM, RE, TF, WF, YT, BI, DJ, MR,\n"
    "    TN, BF*, BJ*, CF*, CG*, CI*, CM*, GA*, GQ*, KM*, MA*, MG*, ML*, NE*, SN*,\n"
    "    TD*, TG*\n"
    "  autres chiffres de contrôle nationaux : AL, BA, BE, CZ, EE, ES, FI, HR, HU,\n"
    "    IS, IT, ME, MK, NO, PL, PT, RS, SI, SK, SM, TL\n"
    "  chiffres de contrôle de l'IBAN seuls : AD, AE, AT, AZ, BG, BH, BR, BY, CH,\n"
    "    CR, CY, DE, DK, DO, EG, FK, FO, GB, GE, GI, GL, GR, GT, GW*, HN, IE, IL,\n"
    "    IQ, JO, KW, KZ, LB, LC, LI, LT, LU, LV, LY, MD, MN, MT, MU, NI, NL, OM,\n"
    "    PK, PS, QA, RO, RU, SA, SC, SD, SE, SO, ST, SV, TR, UA, VA, VG, XK, YE\n"
    "\n"
    "Avec --iban et --check, le compte suit le format du registre des IBAN : pour\n"
    "un RIB, code banque et code guichet de 5 chiffres, numéro de compte de 11\n"
    "chiffres ou lettres, clé de 2 chiffres ; pour un IBAN, le format de son pays.\n"
    "Une lettre où un chiffre est attendu, ou l'inverse, est une erreur, qui nomme\n"
    "la position.\n"
    "\n"
    "Entre les groupes sont permis les espaces, les tabulations, les espaces\n"
    "insécables (U+00A0) et les espaces fines insécables (U+202F). L'entrée est lue\n"
    "en UTF-8, avec ou sans marque d'ordre des octets, ou en UTF-16 quand elle\n"
    "commence par sa marque ; une ligne qui n'est pas de l'UTF-8 est lue en\n"
    "Windows-1252. Chaque réponse finit comme sa ligne (CRLF ou LF), la dernière\n"
    "ligne comme les autres quand elle n'a pas de fin. Une ligne fautive reçoit une\n"
    "ligne vide en sortie ; ce qui ne va pas, et où, est écrit sur la sortie\n"
    "d'erreur. Une ligne vide reste vide. Au clavier, Ctrl+D (sous Windows, Ctrl+Z\n"
    "puis Entrée) termine l'entrée.\n"
    "\n"
    "La sortie est en UTF-8. Sous Windows, elle s'affiche telle quelle dans la\n"
    "console, et passe par un tube (« | more », « | findstr ») dans la page de\n"
    "code de la console, celle que lisent ses programmes.\n"
    "\n"
    "Avec --csv, le séparateur est celui de l'en-tête (« ; », « , » ou tabulation),\n"
    "les champs entre guillemets peuvent le contenir, ainsi que des guillemets\n"
    "doublés et des retours à la ligne ; les lignes finissent par CRLF, LF ou CR.\n"
    "Les colonnes sont trouvées par leur nom : « Code banque », « Code guichet » et\n"
    "« Numéro de compte » (« N° de compte »), plus « Clé » pour --check ; pour\n"
    "--check, aussi « IBAN », « RIB » et « BIC » : chacun est vérifié, puis avec les\n"
    "autres (l'IBAN du RIB, le BIC du pays de l'IBAN). Le fichier est écrit dans son\n"
    "codage (UTF-8, avec sa marque s'il l'avait, UTF-16 ou Windows-1252) et avec\n"
    "ses fins de ligne ; ses champs restent octet pour octet. La clé est écrite\n"
    "=\"07\", que les tableurs gardent telle quelle, zéro compris, et que ribkey\n"
    "relit comme 07. Une colonne « Clé RIB », « IBAN » ou « Vérification » déjà là\n"
    "est remplie plutôt qu'ajoutée. Une ligne fautive reçoit « erreur : ... » ; une\n"
    "ligne sans les colonnes du compte est laissée telle quelle. Les messages\n"
    "nomment la ligne du tableur, et finissent par un bilan si tout n'est pas juste.\n"
    "\n"
    "État de sortie : 0 si toutes les lignes sont bonnes, 1 si une au moins ne\n"
    "l'est pas (erreur, « à corriger » ou « à vérifier »), 2 en cas d'erreur\n"
    "d'utilisation, 3 en cas d'erreur de lecture ou d'écriture.\n"
    "\n"
    "Exemples :\n"
    "  ribkey 30004 00001 12345678901 ne fait pas un compte mais trois :\n"
    "  mettez-le entre guillemets, ribkey \"30004 00001 12345678901\" écrit 73\n"
    "  ribkey --iban 300040000112345678901\n"
    "      écrit FR76 3000 4000 0112 3456 7890 173\n"
    "  ribkey --iban --pays MC 112220000101234567890\n"
    "      écrit MC58 1122 2000 0101 2345 6789 030\n"
    "  ribkey --iban --pays DE \"37040044 0532013000\"\n"
    "      écrit DE89 3704 0044 0532 0130 00\n"
    "  ribkey --details < ibans.txt > comptes.tsv\n"
    "  ribkey --check \"DE89 3704 0044 0532 0130 00\"   écrit juste\n"
    "  ribkey --check < ribs.txt\n"
    "  ribkey --csv comptes.csv > comptes-avec-cles.csv\n"
    "  ribkey --csv --check comptes.xlsx -o comptes-verifies.xlsx\n";

std::string VersionText() {
    return "ribkey (Dorvak) " DORVAK_VERSION "\nlistes des banques : " +
           std::string(accounts::BankListDate()) + " (registre REGAFI de l'ACPR, BIC de GLEIF)\n";
}

namespace {

// Long options with no letter of their own.
constexpr int CsvOption = 256;
constexpr int ColumnsOption = 257;
constexpr int HeaderOption = 258;
constexpr int SheetOption = 259;
constexpr int DetailsOption = 260;
constexpr int BicOption = 261;

// clang-format off
const option LongOptions[] = {
    {"check", no_argument, nullptr, 'c'},
    {"iban", no_argument, nullptr, 'i'},
    {"details", no_argument, nullptr, DetailsOption},
    {"bic", no_argument, nullptr, BicOption},
    {"pays", required_argument, nullptr, 'p'},
    {"electronique", no_argument, nullptr, 'e'},
    {"csv", no_argument, nullptr, CsvOption},
    {"tableur", no_argument, nullptr, CsvOption},
    {"colonnes", required_argument, nullptr, ColumnsOption},
    {"entete", required_argument, nullptr, HeaderOption},
    {"sortie", required_argument, nullptr, 'o'},
    {"feuille", required_argument, nullptr, SheetOption},
    {"threads", required_argument, nullptr, 'j'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, no_argument, nullptr, 0},
};
// clang-format on

// The long option of an option letter, for messages about it; null when there is none.
const option* LongOptionOf(int letter) {
    for (const option& known : LongOptions) {
        if (known.name != nullptr && known.val == letter) {
            return &known;
        }
    }
    return nullptr;
}

// What getopt_long did not accept, in French.
std::string UsageErrorText(int result, const char* argument) {
    const option* known = LongOptionOf(optopt);
    const std::string name = known != nullptr ? std::string("--") + known->name : std::string();
    // The BSD getopt_long of Windows' C libraries says ':' also of an argument given to an
    // option that takes none, where glibc says '?'.
    if (result == ':' && (known == nullptr || known->has_arg != no_argument)) {
        return "l'option « " + name + " » demande un argument";
    }
    if (optopt == 0) {
        return "option inconnue « " + std::string(argument) + " »";
    }
    if (!name.empty()) { // a known long option, given an argument it does not take
        return "l'option « " + name + " » ne prend pas d'argument";
    }
    return "option inconnue « -" + std::string(1, static_cast<char>(optopt)) + " »";
}

} // namespace

namespace {

// Whether arguments are the parts of one account as people print it, each typed as an
// argument of its own: bank code, branch code and account number (and the key), or an IBAN's
// groups of four.
bool IsOneAccountApart(const std::vector<std::string_view>& parts, bool check, bool iban) {
    const auto alphanumeric = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
    };
    if (parts.size() < 3 || !std::all_of(parts.begin(), parts.end(), alphanumeric)) {
        return false;
    }
    std::vector<std::size_t> lengths;
    for (const std::string_view part : parts) {
        lengths.push_back(part.size());
    }
    const std::vector<std::size_t> account{5, 5, 11};
    const std::vector<std::size_t> rib{5, 5, 11, 2};
    if ((!check && lengths == account) || ((check || iban) && lengths == rib)) {
        return true;
    }
    // An IBAN's groups: "FR76" then groups of four, the last one shorter or not.
    const std::string_view first = parts.front();
    const bool groups = std::all_of(lengths.begin(), lengths.end() - 1,
                                    [](std::size_t length) { return length == 4; }) &&
                        lengths.back() <= 4 && first[0] > '9' && first[1] > '9' &&
                        first[2] <= '9' && first[3] <= '9';
    return check && groups;
}

} // namespace

bool ParseArguments(int argc, const char* const* argv, Options& options, std::string& error) {
    // getopt_long reorders the pointers, never the texts: it works on a copy of the array.
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.push_back(const_cast<char*>(argv[i]));
    }
    arguments.push_back(nullptr);
    opterr = 0; // the messages are ours, in French
    optind = 0; // start afresh, whoever parsed before
    bool check = false;
    bool iban = false;
    bool details = false;
    bool bic = false;
    bool countryGiven = false;
    bool columnsGiven = false;
    for (int letter; (letter = getopt_long(argc, arguments.data(), ":ciep:j:o:hV", LongOptions,
                                           nullptr)) != -1;) {
        switch (letter) {
        case 'c':
            check = true;
            break;
        case 'i':
            iban = true;
            break;
        case DetailsOption:
            details = true;
            break;
        case BicOption:
            bic = true;
            break;
        case 'e':
            options.request.electronicIban = true;
            break;
        case 'p':
            countryGiven = true;
            options.request.country = optarg;
            for (char& c : options.request.country) {
                c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            }
            if (accounts::FindIbanCountry(options.request.country) == nullptr) {
                error = "pays « " + std::string(optarg) +
                        " » inconnu du registre des IBAN et des formats nationaux (ribkey --help "
                        "les nomme)";
                return false;
            }
            options.request.ribCountry = IsRibCountry(options.request.country);
            break;
        case CsvOption:
            options.csv = true;
            break;
        case ColumnsOption:
            columnsGiven = true;
            options.columns = optarg;
            break;
        case 'o':
            options.output = optarg;
            break;
        case SheetOption:
            options.sheet = optarg;
            break;
        case HeaderOption: {
            const std::string_view text(optarg);
            const auto [end, result] =
                std::from_chars(text.data(), text.data() + text.size(), options.headerRow);
            if (result != std::errc() || end != text.data() + text.size() ||
                options.headerRow == 0 || options.headerRow > MaxHeaderRow) {
                error = "l'option « --entete » demande le numéro de la ligne d'en-tête, de 1 à " +
                        std::to_string(MaxHeaderRow) + ", pas « " + std::string(text) + " »";
                return false;
            }
            break;
        }
        case 'j': {
            const std::string_view text(optarg);
            unsigned count = 0;
            const auto [end, result] =
                std::from_chars(text.data(), text.data() + text.size(), count);
            if (result != std::errc() || end != text.data() + text.size() || count == 0 ||
                count > MaxThreads) {
                error = "l'option « --threads » demande un nombre de fils d'exécution de 1 à " +
                        std::to_string(MaxThreads) + ", pas « " + std::string(text) + " »";
                return false;
            }
            options.threads = count;
            break;
        }
        case 'h':
            options.help = true;
            break;
        case 'V':
            options.version = true;
            break;
        default:
            error = UsageErrorText(letter, arguments[static_cast<std::size_t>(optind - 1)]);
            return false;
        }
    }
    // An option that changes nothing in the mode asked for is a mistake to say, not ignore.
    if (check && iban) {
        error = "les options « --check » et « --iban » ne vont pas ensemble : --check vérifie "
                "des RIB et des IBAN, --iban écrit l'IBAN de comptes";
        return false;
    }
    if (details && (check || iban)) {
        error = std::string("l'option « --details » ne va pas avec ") +
                (check ? "--check" : "--iban") + " : elle vérifie, puis décompose";
        return false;
    }
    if (bic && (check || iban || details)) {
        error = std::string("l'option « --bic » ne va pas avec ") +
                (check  ? "--check"
                 : iban ? "--iban"
                        : "--details") +
                " : elle vérifie, puis écrit le BIC";
        return false;
    }
    if ((details || bic) && options.request.electronicIban) {
        error = "l'option « --electronique » ne va qu'avec --iban ou --check";
        return false;
    }
    if (countryGiven && !iban) {
        error = "l'option « --pays » ne va qu'avec --iban";
        return false;
    }
    if (options.request.electronicIban && !iban && !check) {
        error = "l'option « --electronique » ne va qu'avec --iban ou --check";
        return false;
    }
    if (columnsGiven && !options.csv) {
        error = "l'option « --colonnes » ne va qu'avec --csv";
        return false;
    }
    if ((!options.output.empty() || !options.sheet.empty()) && !options.csv) {
        error = std::string("l'option « ") + (options.output.empty() ? "--feuille" : "--sortie") +
                " » ne va qu'avec --csv";
        return false;
    }
    if (options.headerRow != 0 && !options.csv) {
        error = "l'option « --entete » ne va qu'avec --csv";
        return false;
    }
    for (int i = optind; i < argc; ++i) {
        options.accounts.emplace_back(arguments[static_cast<std::size_t>(i)]);
    }
    if (!options.csv && IsOneAccountApart(options.accounts, check || details || bic, iban)) {
        std::string joined;
        for (const std::string_view part : options.accounts) {
            joined += (joined.empty() ? "" : " ") + std::string(part);
        }
        error = "ces " + std::to_string(options.accounts.size()) +
                " arguments forment un seul compte : mettez-le entre guillemets (ribkey \"" +
                joined + "\")";
        return false;
    }
    if (options.csv && !options.accounts.empty()) {
        if (options.accounts.size() > 1) {
            error = "avec --csv, un seul fichier à la fois, pas " +
                    std::to_string(options.accounts.size()) +
                    " : ribkey --csv comptes.csv > "
                    "resultat.csv";
            return false;
        }
        options.file = options.accounts.front();
        options.accounts.clear();
    }
    options.request.mode = details ? Mode::Details
                           : bic   ? Mode::Bic
                           : check ? Mode::Check
                           : iban  ? Mode::Iban
                                   : Mode::Key;
    return true;
}

} // namespace ribkey
