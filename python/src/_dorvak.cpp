// The C interface for Python: each call a dorvak.h call, each answer a Result made here, so
// that a list of a million answers costs no Python code per item. dorvak/__init__.py gives
// the module its Python face.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <dorvak.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What the Python layer hands over once, at import: Result's type and the enums' members by
// value, so that an answer holds Verdict.VALID rather than 0.
struct State {
    PyTypeObject* result = nullptr;
    PyObject* verdicts = nullptr; // tuples of members, indexed by the C values
    PyObject* kinds = nullptr;
    PyObject* reasons = nullptr;
};

State state;

PyStructSequence_Field ResultFields[] = {
    {"verdict", "Verdict: only VALID is a right identifier"},
    {"kind", "Kind: what the text was taken for"},
    {"country", "the identifier's country, \"FR\" for a RIB; None when unknown"},
    {"correction", "CORRECTABLE: the right IBAN, electronic; else None"},
    {"position", "INVALID: the faulty character's place in the text, from 1; else 0"},
    {"message", "what is wrong or what to do, in the language asked; '' when VALID"},
    {"reason", "Reason: why the verdict is not VALID"},
    {"normal", "VALID: the identifier in its normal form (an IBAN electronic); else None"},
    {nullptr, nullptr},
};

PyStructSequence_Desc ResultDesc = {
    "dorvak.Result",
    "The answer to one identifier: immutable, compared by value, picklable.",
    ResultFields,
    8,
};

PyObject* Member(PyObject* members, std::int32_t value) {
    if (value >= 0 && value < PyTuple_GET_SIZE(members)) {
        PyObject* member = PyTuple_GET_ITEM(members, value);
        Py_INCREF(member);
        return member;
    }
    return PyLong_FromLong(value); // a value of a later library: the number itself
}

// An identifier's characters (ASCII: letters and digits) as a str, None when there are none.
PyObject* AsciiOrNone(std::string_view text) {
    if (text.empty()) {
        Py_RETURN_NONE;
    }
    return PyUnicode_FromKindAndData(PyUnicode_1BYTE_KIND, text.data(),
                                     static_cast<Py_ssize_t>(text.size()));
}

// A country's code, made once for each: most answers have one of a few.
PyObject* CountryOrNone(std::string_view code) {
    static PyObject* made[26 * 26] = {};
    if (code.size() != 2 || code[0] < 'A' || code[0] > 'Z' || code[1] < 'A' || code[1] > 'Z') {
        return AsciiOrNone(code);
    }
    PyObject*& slot = made[(code[0] - 'A') * 26 + (code[1] - 'A')];
    if (slot == nullptr) {
        slot = PyUnicode_InternFromString(std::string(code).c_str());
        if (slot == nullptr) {
            return nullptr;
        }
    }
    Py_INCREF(slot);
    return slot;
}

// A Result of an answer's fields: strs, an int, None and the enums' members, which live as
// long as the module, so no cycle can run through it. Left out of the garbage collector's
// rounds, as a tuple of such values is, so that a list of a million costs no collection.
PyObject* MakeResult(std::int32_t verdict, std::int32_t kind, std::int32_t reason,
                     std::uint64_t position, std::string_view country, std::string_view correction,
                     std::string_view message, std::string_view normal) {
    PyObject* items[] = {
        Member(state.verdicts, verdict),
        Member(state.kinds, kind),
        CountryOrNone(country),
        AsciiOrNone(correction),
        PyLong_FromUnsignedLongLong(position),
        PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "replace"),
        Member(state.reasons, reason),
        AsciiOrNone(normal),
    };
    PyObject* result = PyStructSequence_New(state.result);
    for (PyObject* item : items) {
        if (item == nullptr || result == nullptr) {
            for (PyObject* each : items) {
                Py_XDECREF(each);
            }
            Py_XDECREF(result);
            return nullptr;
        }
    }
    for (Py_ssize_t i = 0; i < 8; ++i) {
        PyStructSequence_SET_ITEM(result, i, items[i]);
    }
    PyObject_GC_UnTrack(result);
    return result;
}

PyObject* ResultOf(const dorvak_answer& answer) {
    return MakeResult(answer.verdict, answer.kind, answer.reason, answer.position, answer.country,
                      answer.correction, answer.message, answer.normal);
}

// An answer kept for later, compact: the identifiers in place, the message in a shared
// buffer, as check_many holds a list's answers.
struct Kept {
    std::int8_t verdict = DORVAK_INVALID;
    std::int8_t kind = DORVAK_UNKNOWN;
    std::int8_t reason = DORVAK_REASON_NONE;
    std::uint8_t countryLength = 0;
    std::uint8_t normalLength = 0;
    std::uint8_t correctionLength = 0;
    char country[2] = {};
    char normal[DORVAK_IBAN_SIZE] = {};
    char correction[DORVAK_IBAN_SIZE] = {};
    std::uint32_t messageLength = 0;
    std::size_t messageStart = 0;
    std::uint64_t position = 0;
};

void Keep(const dorvak_answer& from, Kept& to, std::string& messages) {
    const auto copy = [](const char* text, char* out, std::size_t room) {
        std::size_t length = 0;
        while (length < room && text[length] != '\0') {
            out[length] = text[length];
            ++length;
        }
        return static_cast<std::uint8_t>(length);
    };
    to.verdict = static_cast<std::int8_t>(from.verdict);
    to.kind = static_cast<std::int8_t>(from.kind);
    to.reason = static_cast<std::int8_t>(from.reason);
    to.position = from.position;
    to.countryLength = copy(from.country, to.country, sizeof to.country);
    to.normalLength = copy(from.normal, to.normal, sizeof to.normal);
    to.correctionLength = copy(from.correction, to.correction, sizeof to.correction);
    const std::size_t length = std::char_traits<char>::length(from.message);
    to.messageStart = messages.size();
    to.messageLength = static_cast<std::uint32_t>(length);
    messages.append(from.message, length);
}

PyObject* ResultOf(const Kept& kept, const std::string& messages) {
    return MakeResult(kept.verdict, kept.kind, kept.reason, kept.position,
                      {kept.country, kept.countryLength}, {kept.correction, kept.correctionLength},
                      std::string_view(messages).substr(kept.messageStart, kept.messageLength),
                      {kept.normal, kept.normalLength});
}

dorvak_language LanguageOf(int english) {
    return english != 0 ? DORVAK_ENGLISH : DORVAK_FRENCH;
}

// A str's UTF-8, held by `holder`; in a str with lone surrogates, which UTF-8 cannot hold,
// each is U+FFFD, a character no identifier has, at the same place. False for anything but
// a str, with TypeError set.
bool Utf8Of(PyObject* text, std::string_view& utf8, PyObject*& holder) {
    holder = nullptr;
    if (!PyUnicode_Check(text)) {
        PyErr_Format(PyExc_TypeError, "un texte (str) est attendu, pas %.100s",
                     Py_TYPE(text)->tp_name);
        return false;
    }
    Py_ssize_t size = 0;
    if (const char* bytes = PyUnicode_AsUTF8AndSize(text, &size)) {
        utf8 = std::string_view(bytes, static_cast<std::size_t>(size));
        return true;
    }
    PyErr_Clear();
    holder = PyUnicode_AsEncodedString(text, "utf-8", "replace");
    if (holder == nullptr) {
        return false;
    }
    utf8 = std::string_view(PyBytes_AS_STRING(holder),
                            static_cast<std::size_t>(PyBytes_GET_SIZE(holder)));
    return true;
}

// A str of a call's arguments as UTF-8 (Utf8Of's), for the length of the call.
class Text {
public:
    Text() = default;
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    ~Text() { Py_XDECREF(holder_); }

    [[nodiscard]] bool Read(PyObject* text) { return Utf8Of(text, view_, holder_); }
    [[nodiscard]] const char* Data() const { return view_.data(); }
    [[nodiscard]] std::size_t Size() const { return view_.size(); }

private:
    std::string_view view_;
    PyObject* holder_ = nullptr;
};

// The answer that `call` has the library write, as a Result.
template <class Call> PyObject* Answered(Call&& call) {
    dorvak_answer answer; // every field written by the call
    answer.size = sizeof answer;
    call(answer);
    return ResultOf(answer);
}

PyObject* Init(PyObject*, PyObject* args) {
    PyObject* verdicts = nullptr;
    PyObject* kinds = nullptr;
    PyObject* reasons = nullptr;
    if (!PyArg_ParseTuple(args, "O!O!O!:_init", &PyTuple_Type, &verdicts, &PyTuple_Type, &kinds,
                          &PyTuple_Type, &reasons)) {
        return nullptr;
    }
    Py_INCREF(verdicts);
    Py_INCREF(kinds);
    Py_INCREF(reasons);
    Py_XSETREF(state.verdicts, verdicts);
    Py_XSETREF(state.kinds, kinds);
    Py_XSETREF(state.reasons, reasons);
    Py_RETURN_NONE;
}

bool Ready() {
    if (state.verdicts == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "dorvak._dorvak : importez dorvak, pas _dorvak");
        return false;
    }
    return true;
}

PyObject* Version(PyObject*, PyObject*) {
    return PyUnicode_FromString(dorvak_version());
}

PyObject* BankListDate(PyObject*, PyObject*) {
    return PyUnicode_FromString(dorvak_bank_list_date());
}

// examine(text, english) -> Result
PyObject* Examine(PyObject*, PyObject* args) {
    PyObject* text = nullptr;
    int english = 0;
    Text read;
    if (!Ready() || !PyArg_ParseTuple(args, "Op:examine", &text, &english) || !read.Read(text)) {
        return nullptr;
    }
    return Answered([&](dorvak_answer& answer) {
        dorvak_examine(read.Data(), read.Size(), LanguageOf(english), &answer);
    });
}

// make_rib(account, english) -> Result; make_iban(account, country, english) -> Result
PyObject* MakeRib(PyObject*, PyObject* args) {
    PyObject* account = nullptr;
    int english = 0;
    Text read;
    if (!Ready() || !PyArg_ParseTuple(args, "Op:make_rib", &account, &english) ||
        !read.Read(account)) {
        return nullptr;
    }
    return Answered([&](dorvak_answer& answer) {
        dorvak_make_rib(read.Data(), read.Size(), LanguageOf(english), &answer);
    });
}

PyObject* MakeIban(PyObject*, PyObject* args) {
    PyObject* account = nullptr;
    PyObject* country = nullptr;
    int english = 0;
    Text read, code;
    if (!Ready() || !PyArg_ParseTuple(args, "OOp:make_iban", &account, &country, &english) ||
        !read.Read(account) || !code.Read(country)) {
        return nullptr;
    }
    return Answered([&](dorvak_answer& answer) {
        dorvak_make_iban(read.Data(), read.Size(), code.Data(), code.Size(), LanguageOf(english),
                         &answer);
    });
}

// A hole of a column: None, or a float NaN as pandas writes one.
bool IsHole(PyObject* item) {
    return item == Py_None || (PyFloat_Check(item) && std::isnan(PyFloat_AS_DOUBLE(item)));
}

// examine_many(iterable, english) -> list[Result]: the texts read first, then answered without
// the GIL, other threads running meanwhile, then made Results.
PyObject* ExamineMany(PyObject*, PyObject* args) {
    PyObject* iterable = nullptr;
    int english = 0;
    if (!Ready() || !PyArg_ParseTuple(args, "Op:examine_many", &iterable, &english)) {
        return nullptr;
    }
    if (PyUnicode_Check(iterable) || PyBytes_Check(iterable)) {
        PyErr_SetString(PyExc_TypeError,
                        "check_many prend des textes (une liste, une Series...), pas un texte");
        return nullptr;
    }
    PyObject* iterator = PyObject_GetIter(iterable);
    if (iterator == nullptr) {
        return nullptr;
    }
    std::vector<PyObject*> held; // the items and the bytes of surrogate texts, released at the end
    std::vector<std::string_view> texts;
    std::vector<bool> holes;
    const auto release = [&held] {
        for (PyObject* object : held) {
            Py_DECREF(object);
        }
    };
    for (PyObject* item; (item = PyIter_Next(iterator)) != nullptr;) {
        held.push_back(item);
        if (IsHole(item)) {
            texts.emplace_back();
            holes.push_back(true);
            continue;
        }
        std::string_view utf8;
        PyObject* holder = nullptr;
        if (!Utf8Of(item, utf8, holder)) {
            // PyErr_Format takes ASCII alone: the French sentence made here.
            const std::string message = "check_many : élément " + std::to_string(texts.size()) +
                                        " : un texte (str) ou None est attendu, pas " +
                                        Py_TYPE(item)->tp_name;
            PyErr_SetString(PyExc_TypeError, message.c_str());
            Py_DECREF(iterator);
            release();
            return nullptr;
        }
        if (holder != nullptr) {
            held.push_back(holder);
        }
        texts.push_back(utf8);
        holes.push_back(false);
    }
    Py_DECREF(iterator);
    if (PyErr_Occurred()) {
        release();
        return nullptr;
    }
    std::vector<Kept> answers(texts.size());
    std::string messages;
    Py_BEGIN_ALLOW_THREADS;
    dorvak_answer answer;
    answer.size = sizeof answer;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A hole is an empty cell: the library's answer to nothing at all.
        dorvak_examine(holes[i] ? "" : texts[i].data(), holes[i] ? 0 : texts[i].size(),
                       LanguageOf(english), &answer);
        Keep(answer, answers[i], messages);
    }
    Py_END_ALLOW_THREADS;
    release();
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(answers.size()));
    if (list == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < answers.size(); ++i) {
        PyObject* result = ResultOf(answers[i], messages);
        if (result == nullptr) {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), result);
    }
    return list;
}

// A right RIB or IBAN taken apart: (result, iban, ((start, length) of check digits, bank,
// branch, account, key)); the Python layer names them.
PyObject* TakeApart(PyObject*, PyObject* args) {
    PyObject* text = nullptr;
    int english = 0;
    Text read;
    if (!Ready() || !PyArg_ParseTuple(args, "Op:take_apart", &text, &english) || !read.Read(text)) {
        return nullptr;
    }
    dorvak_answer answer; // every field written by the call
    answer.size = sizeof answer;
    dorvak_examine(read.Data(), read.Size(), LanguageOf(english), &answer);
    const auto part = [&answer](const dorvak_part& p) {
        return PyUnicode_FromStringAndSize(answer.iban + p.start,
                                           static_cast<Py_ssize_t>(p.length));
    };
    PyObject* result = ResultOf(answer);
    if (result == nullptr) {
        return nullptr;
    }
    return Py_BuildValue("(NsNNNNN)", result, answer.iban, part(answer.check_digits),
                         part(answer.bank), part(answer.branch), part(answer.account),
                         part(answer.key));
}

// check_row(rib, parts, iban, bic, english) -> Result, each text a str or None.
PyObject* CheckRow(PyObject*, PyObject* args) {
    PyObject* texts[7] = {};
    int english = 0;
    if (!Ready() || !PyArg_ParseTuple(args, "OOOOOOOp:check_row", &texts[0], &texts[1], &texts[2],
                                      &texts[3], &texts[4], &texts[5], &texts[6], &english)) {
        return nullptr;
    }
    Text read[7];
    dorvak_text given[7] = {};
    for (int i = 0; i < 7; ++i) {
        if (texts[i] == Py_None) {
            continue; // a cell the row does not have
        }
        if (!read[i].Read(texts[i])) {
            return nullptr;
        }
        given[i] = {read[i].Data(), read[i].Size()};
    }
    dorvak_row row{};
    row.size = sizeof row;
    row.rib = given[0];
    for (int i = 0; i < 4; ++i) {
        row.rib_parts[i] = given[1 + i];
    }
    row.iban = given[5];
    row.bic = given[6];
    return Answered(
        [&](dorvak_answer& answer) { dorvak_check_row(&row, LanguageOf(english), &answer); });
}

// countries() -> tuple of (code, name_fr, name_en, bban_format, example, iban_length,
// national_check, sepa, registry).
PyObject* Countries(PyObject*, PyObject*) {
    const std::size_t count = dorvak_country_count();
    PyObject* list = PyTuple_New(static_cast<Py_ssize_t>(count));
    if (list == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const dorvak_country* c = dorvak_country_at(i);
        PyObject* row =
            Py_BuildValue("(sssssIiNN)", c->code, c->name_fr, c->name_en, c->bban_format,
                          c->example, c->iban_length, static_cast<int>(c->national_check),
                          PyBool_FromLong(c->sepa), PyBool_FromLong(c->registry));
        if (row == nullptr) {
            Py_DECREF(list);
            return nullptr;
        }
        PyTuple_SET_ITEM(list, static_cast<Py_ssize_t>(i), row);
    }
    return list;
}

// find_bank(text, english) -> (result, found, country, code, name, bics, delisted, date)
PyObject* FindBank(PyObject*, PyObject* args) {
    PyObject* text = nullptr;
    int english = 0;
    if (!Ready() || !PyArg_ParseTuple(args, "Op:find_bank", &text, &english)) {
        return nullptr;
    }
    Text read;
    if (!read.Read(text)) {
        return nullptr;
    }
    dorvak_bank bank{};
    bank.size = sizeof bank;
    dorvak_answer answer; // every field written by the call
    answer.size = sizeof answer;
    dorvak_find_bank(read.Data(), read.Size(), LanguageOf(english), &bank, &answer);
    PyObject* bics = PyTuple_New(static_cast<Py_ssize_t>(bank.bic_count));
    if (bics == nullptr) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < bank.bic_count; ++i) {
        PyObject* bic = PyUnicode_FromString(bank.bics[i]);
        if (bic == nullptr) {
            Py_DECREF(bics);
            return nullptr;
        }
        PyTuple_SET_ITEM(bics, static_cast<Py_ssize_t>(i), bic);
    }
    PyObject* result = ResultOf(answer);
    if (result == nullptr) {
        Py_DECREF(bics);
        return nullptr;
    }
    PyObject* name = PyUnicode_DecodeUTF8(
        bank.name, static_cast<Py_ssize_t>(std::char_traits<char>::length(bank.name)), "replace");
    return Py_BuildValue("(NNssNNNs)", result, PyBool_FromLong(bank.found), bank.country, bank.code,
                         name, bics, PyBool_FromLong(bank.delisted), bank.date);
}

PyMethodDef Methods[] = {
    {"_init", Init, METH_VARARGS, "the enums' members, by value"},
    {"version", Version, METH_NOARGS, "the library's version"},
    {"bank_list_date", BankListDate, METH_NOARGS, "the bank lists' date"},
    {"examine", Examine, METH_VARARGS, "examine(text, english) -> Result"},
    {"make_rib", MakeRib, METH_VARARGS, "make_rib(account, english) -> Result"},
    {"make_iban", MakeIban, METH_VARARGS, "make_iban(account, country, english) -> Result"},
    {"examine_many", ExamineMany, METH_VARARGS, "examine_many(iterable, english) -> list"},
    {"take_apart", TakeApart, METH_VARARGS, "take_apart(text, english) -> (Result, iban, parts)"},
    {"check_row", CheckRow, METH_VARARGS, "check_row(rib, 4 parts, iban, bic, english)"},
    {"countries", Countries, METH_NOARGS, "every country Dorvak knows"},
    {"find_bank", FindBank, METH_VARARGS, "find_bank(text, english) -> (Result, found, ...)"},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef Module = {
    PyModuleDef_HEAD_INIT,
    "dorvak._dorvak",
    "libdorvak's C interface, for dorvak",
    -1,
    Methods,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

} // namespace

PyMODINIT_FUNC PyInit__dorvak() {
    PyObject* module = PyModule_Create(&Module);
    if (module == nullptr) {
        return nullptr;
    }
    state.result = PyStructSequence_NewType(&ResultDesc);
    if (state.result == nullptr) {
        Py_DECREF(module);
        return nullptr;
    }
    // Named dorvak.Result, and pickled by that name: the package exports it.
    if (PyModule_AddObjectRef(module, "Result", reinterpret_cast<PyObject*>(state.result)) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
