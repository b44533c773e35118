#include "Options.h"

#include "Iban.h"

#include <getopt.h>

namespace ribkey {

const char* const HelpText =
    "Usage : ribkey [OPTION]... [COMPTE]...\n"
    "Calcule la clé RIB de chaque COMPTE : les 21 caractères du code banque, du code guichet\n"
    "et du numéro de compte, lettres et chiffres, en majuscules ou en minuscules, avec ou\n"
    "sans espaces entre eux (« 30004 00001 12345678901 »). Pour la clé, les lettres comptent\n"
    "selon la table des RIB dans chacun des trois groupes, comme dans la fenêtre de Dorvak.\n"
    "Sans COMPTE, lit un compte par ligne sur l'entrée standard et écrit une ligne par ligne\n"
    "lue, dans le même ordre.\n"
    "\n"
    "  -c, --check         vérifie des RIB complets (23 caractères, clé comprise) ou des\n"
    "                      IBAN de France, de Monaco et des territoires d'outre-mer\n"
    "                      (27 caractères)\n"
    "  -i, --iban          écrit l'IBAN de chaque compte au lieu de sa clé\n"
    "  -p, --pays=PAYS     le pays des IBAN que --iban écrit : FR (par défaut), MC, BL, GF,\n"
    "                      GP, MF, MQ, NC, PF, PM, RE, TF, WF ou YT\n"
    "  -e, --electronique  écrit les IBAN sans espaces (format électronique, celui des\n"
    "                      fichiers de virements) au lieu de les grouper par quatre\n"
    "  -h, --help          affiche cette aide et quitte\n"
    "  -V, --version       affiche la version et quitte\n"
    "\n"
    "Réponses de --check :\n"
    "  juste                la clé RIB et, pour un IBAN, ses chiffres de contrôle sont bons\n"
    "  à corriger : VALEUR  l'un des deux est faux ; VALEUR est la bonne clé, ou le bon IBAN\n"
    "                       du même pays\n"
    "  à vérifier : ...     les deux sont faux : l'erreur est sans doute dans le numéro de\n"
    "                       compte lui-même, et aucun numéro n'est proposé\n"
    "\n"
    "Avec --iban et --check, le compte suit le format du registre des IBAN : code banque et\n"
    "code guichet de 5 chiffres, numéro de compte de 11 chiffres ou lettres, clé de\n"
    "2 chiffres. Une lettre ailleurs est une erreur, qui nomme le groupe et la position.\n"
    "\n"
    "Entre les groupes sont permis les espaces, les tabulations, les espaces insécables\n"
    "(U+00A0) et les espaces fines insécables (U+202F). L'entrée est lue en UTF-8, avec ou\n"
    "sans marque d'ordre des octets, ou en UTF-16 quand elle commence par sa marque ; une\n"
    "ligne qui n'est pas de l'UTF-8 est lue en Windows-1252. Chaque réponse finit comme sa\n"
    "ligne (CRLF ou LF). Une ligne fautive reçoit une ligne vide en sortie ; ce qui ne va\n"
    "pas, et où, est écrit sur la sortie d'erreur. Une ligne vide reste vide.\n"
    "\n"
    "État de sortie : 0 si toutes les lignes sont bonnes, 1 si une au moins ne l'est pas\n"
    "(erreur, « à corriger » ou « à vérifier »), 2 en cas d'erreur d'utilisation, 3 en cas\n"
    "d'erreur de lecture ou d'écriture.\n"
    "\n"
    "Exemples :\n"
    "  ribkey 30004 00001 12345678901 ne fait pas un compte mais trois : mettez-le entre\n"
    "  guillemets, ribkey \"30004 00001 12345678901\" écrit 73\n"
    "  ribkey --iban 300040000112345678901   écrit FR76 3000 4000 0112 3456 7890 173\n"
    "  ribkey --iban --pays MC 112220000101234567890   écrit MC58 1122 2000 0101 2345 6789 030\n"
    "  ribkey --check < ribs.txt\n";

const char* const VersionText = "ribkey (Dorvak) " DORVAK_VERSION "\n";

namespace {

// clang-format off
const option LongOptions[] = {
    {"check", no_argument, nullptr, 'c'},
    {"iban", no_argument, nullptr, 'i'},
    {"pays", required_argument, nullptr, 'p'},
    {"electronique", no_argument, nullptr, 'e'},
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
    for (int letter;
         (letter = getopt_long(argc, arguments.data(), ":ciep:hV", LongOptions, nullptr)) != -1;) {
        switch (letter) {
        case 'c':
            check = true;
            break;
        case 'i':
            iban = true;
            break;
        case 'e':
            options.request.electronicIban = true;
            break;
        case 'p':
            options.request.country = optarg;
            for (char& c : options.request.country) {
                c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            }
            if (!IsRibCountry(options.request.country)) {
                error = "pays « " + std::string(optarg) +
                        " » non pris en charge : FR, MC, BL, GF, GP, MF, MQ, NC, PF, PM, RE, "
                        "TF, WF ou YT";
                return false;
            }
            break;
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
    for (int i = optind; i < argc; ++i) {
        options.accounts.emplace_back(arguments[static_cast<std::size_t>(i)]);
    }
    options.request.mode = check ? Mode::Check : iban ? Mode::Iban : Mode::Key;
    return true;
}

} // namespace ribkey
