/*
 * Turns the XML of a form into a FormDescription in two passes. XmlReader first builds a tree of
 * Elements that own their strings, moving one position forward through the text; the helpers then
 * look up properties in that tree and convert them. Any syntax error, missing required value or
 * bad number ends in Fail, which throws, so a caller gets a complete description or none. Controls
 * are read before the tab order, because each tab stop is checked against them.
 */
#include "FormDescription.h"

#include "Utf8.h"

#include <charconv>
#include <memory>

namespace {

// An element of the description, with what the reader needs of XML: attributes, text and
// children. Comments, processing instructions and the declaration are skipped.
struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<std::unique_ptr<Element>> children;

    // The first attribute of that name wins. A missing attribute and an empty one both give an
    // empty view; the view points into this element and must not outlive it.
    [[nodiscard]] std::string_view Attribute(std::string_view key) const {
        for (const auto& [k, v] : attributes) {
            if (k == key) {
                return v;
            }
        }
        return {};
    }

    // Looks at direct children only and returns the first match, or null. The element keeps
    // ownership.
    [[nodiscard]] const Element* Child(std::string_view childName) const {
        for (const auto& child : children) {
            if (child->name == childName) {
                return child.get();
            }
        }
        return nullptr;
    }
};

// Being noreturn, it lets callers use a checked value right after the test, and lets Control() end
// without a return.
[[noreturn]] void Fail(const std::string& why) {
    throw EFormDescriptionError("Description de fiche illisible : " + why);
}

// A recursive descent reader over a view: the XML must stay alive while reading, but the finished
// tree no longer needs it. at_ is the next unread byte, and each method leaves it just after what
// it took.
class XmlReader {
public:
    explicit XmlReader(std::string_view xml) : xml_(xml) {}

    std::unique_ptr<Element> Document() {
        SkipMisc();
        auto root = ReadElement();
        SkipMisc();
        // Spaces and comments may follow the root, but a second element or stray text is refused.
        if (at_ != xml_.size()) {
            Fail("texte après l'élément racine");
        }
        return root;
    }

private:
    bool StartsWith(std::string_view text) const { return xml_.substr(at_).starts_with(text); }

    void SkipSpaces() {
        while (at_ < xml_.size() &&
               (xml_[at_] == ' ' || xml_[at_] == '\n' || xml_[at_] == '\r' || xml_[at_] == '\t')) {
            ++at_;
        }
    }

    // Searches from the current position and steps over the end mark too, so the caller continues
    // right after it.
    void SkipPast(std::string_view end) {
        const std::size_t found = xml_.find(end, at_);
        if (found == std::string_view::npos) {
            Fail("« " + std::string(end) + " » manque");
        }
        at_ = found + end.size();
    }

    // Spaces, comments, the declaration and processing instructions between elements.
    void SkipMisc() {
        for (;;) {
            SkipSpaces();
            if (StartsWith("<?")) {
                SkipPast("?>");
            } else if (StartsWith("<!--")) {
                SkipPast("-->");
            } else {
                return;
            }
        }
    }

    // A name is whatever precedes a delimiter; its characters are not checked further. An empty
    // name fails, which also stops the attribute loop of ReadElement at the end of the input.
    std::string Name() {
        const std::size_t start = at_;
        while (at_ < xml_.size() && xml_[at_] != ' ' && xml_[at_] != '>' && xml_[at_] != '/' &&
               xml_[at_] != '=' && xml_[at_] != '\n' && xml_[at_] != '\t' && xml_[at_] != '\r') {
            ++at_;
        }
        if (at_ == start) {
            // Positions in messages count bytes from 1.
            Fail("nom attendu à l'octet " + std::to_string(at_ + 1));
        }
        return std::string(xml_.substr(start, at_ - start));
    }

    // Text with its entities replaced, up to `end` (not taken).
    std::string Text(char end) {
        std::string text;
        // Reaching the end of the input is not an error here: the callers test for it, since they
        // know which value or element was left open.
        while (at_ < xml_.size() && xml_[at_] != end) {
            if (xml_[at_] != '&') {
                text += xml_[at_++];
                continue;
            }
            const std::size_t semicolon = xml_.find(';', at_);
            if (semicolon == std::string_view::npos) {
                Fail("entité non terminée");
            }
            const std::string_view entity = xml_.substr(at_ + 1, semicolon - at_ - 1);
            // The position passes the semicolon before the entity is decoded, so the replacement
            // is not scanned again: "&amp;lt;" gives the text "&lt;", not "<".
            at_ = semicolon + 1;
            if (entity == "lt") {
                text += '<';
            } else if (entity == "gt") {
                text += '>';
            } else if (entity == "amp") {
                text += '&';
            } else if (entity == "quot") {
                text += '"';
            } else if (entity == "apos") {
                text += '\'';
            } else if (entity.starts_with('#')) {
                AppendCharacter(text, entity.substr(1));
            } else {
                Fail("entité inconnue « &" + std::string(entity) + "; »");
            }
        }
        return text;
    }

    // Takes what stands between "&#" and ";": "65" and "x41" both append "A".
    static void AppendCharacter(std::string& text, std::string_view number) {
        const bool hex = number.starts_with('x');
        unsigned long code = 0;
        const std::string_view digits = hex ? number.substr(1) : number;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        // The digits must be used up to the last one, so "65z" fails, as does an empty number.
        // Zero, surrogates and values above 0x10FFFF are refused before the UTF-8 encoding.
        if (error != std::errc() || end != digits.data() + digits.size() || code == 0 ||
            code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            Fail("référence de caractère « &#" + std::string(number) + "; » non valable");
        }
        AppendUtf8(text, static_cast<char32_t>(code));
    }

    // Reads one element from its "<" to its end, calling itself for each child, so the call depth
    // follows the nesting of the XML.
    std::unique_ptr<Element> ReadElement() {
        if (!StartsWith("<")) {
            Fail("élément attendu à l'octet " + std::to_string(at_ + 1));
        }
        ++at_;
        auto element = std::make_unique<Element>();
        element->name = Name();
        for (;;) {
            SkipSpaces();
            if (StartsWith("/>")) {
                at_ += 2;
                // A self-closed element has no text and no children, so the content loop is
                // skipped.
                return element;
            }
            if (StartsWith(">")) {
                ++at_;
                break;
            }
            std::string key = Name();
            SkipSpaces();
            if (!StartsWith("=")) {
                Fail("« = » attendu après l'attribut « " + key + " »");
            }
            ++at_;
            SkipSpaces();
            if (at_ >= xml_.size() || (xml_[at_] != '"' && xml_[at_] != '\'')) {
                Fail("valeur entre guillemets attendue pour « " + key + " »");
            }
            // The opening quote decides the closing one, so a value in double quotes may contain
            // apostrophes.
            const char quote = xml_[at_++];
            std::string value = Text(quote);
            if (at_ >= xml_.size()) {
                Fail("valeur de « " + key + " » non terminée");
            }
            ++at_;
            element->attributes.emplace_back(std::move(key), std::move(value));
        }
        for (;;) {
            // Text on both sides of a child or comment is joined into one string, with spaces and
            // line breaks kept.
            element->text += Text('<');
            if (at_ >= xml_.size()) {
                Fail("« " + element->name + " » n'est pas fermé");
            }
            // Comments are tested before children, because both begin with "<".
            if (StartsWith("<!--")) {
                SkipPast("-->");
            } else if (StartsWith("</")) {
                at_ += 2;
                // Closing tags must match the innermost open element: in "<a><b></a>", reading b
                // fails at "</a>".
                if (Name() != element->name) {
                    Fail("« " + element->name + " » fermé par un autre élément");
                }
                SkipSpaces();
                if (!StartsWith(">")) {
                    Fail("« > » attendu");
                }
                ++at_;
                return element;
            } else {
                element->children.push_back(ReadElement());
            }
        }
    }

    std::string_view xml_;
    std::size_t at_ = 0;
};

// Accepts a null element so that callers can pass a lookup's result directly; a missing value then
// fails with the same message as a malformed one.
int Number(const Element* element, std::string_view what) {
    int value = 0;
    const std::string& text = element != nullptr ? element->text : std::string();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no spaces and stops at the first non-digit, so "-11" is accepted while "
    // 12" and "12px" fail. A value too large for int sets the error.
    if (element == nullptr || error != std::errc() || end != text.data() + text.size()) {
        Fail("nombre attendu pour « " + std::string(what) + " »");
    }
    return value;
}

// The value element of a property of `widget`, or null.
const Element* Property(const Element& widget, std::string_view name) {
    for (const auto& child : widget.children) {
        // A property without a value element is passed over as if it were absent. In <property
        // name="textHeight"><number>12</number></property>, the result is the number element.
        if (child->name == "property" && child->Attribute("name") == name &&
            !child->children.empty()) {
            return child->children.front().get();
        }
    }
    return nullptr;
}

// For optional texts: a missing property gives an empty string, whereas NumberProperty fails.
std::string StringProperty(const Element& widget, std::string_view name) {
    const Element* value = Property(widget, name);
    return value != nullptr ? value->text : std::string();
}

int NumberProperty(const Element& widget, std::string_view name) {
    return Number(Property(widget, name), name);
}

struct Rectangle {
    int x, y, width, height;
};

// All four numbers are required, even for the form, whose x and y are not used afterwards.
Rectangle Geometry(const Element& widget) {
    const Element* rect = Property(widget, "geometry");
    if (rect == nullptr || rect->name != "rect") {
        Fail("« " + std::string(widget.Attribute("name")) + " » n'a pas de géométrie");
    }
    return {Number(rect->Child("x"), "x"), Number(rect->Child("y"), "y"),
            Number(rect->Child("width"), "width"), Number(rect->Child("height"), "height")};
}

} // namespace

// The reference points into controls, so it holds only until that vector changes. With duplicate
// names the first control is returned.
const ControlDescription& FormDescription::Control(std::string_view name) const {
    for (const ControlDescription& control : controls) {
        if (control.name == name) {
            return control;
        }
    }
    Fail("pas de contrôle « " + std::string(name) + " »");
}

FormDescription ReadFormDescription(std::string_view xml) {
    const std::unique_ptr<Element> root = XmlReader(xml).Document();
    const Element* form = root->name == "ui" ? root->Child("widget") : nullptr;
    if (form == nullptr) {
        Fail("pas de fiche");
    }
    FormDescription description;
    // The form's class name comes from its "name" attribute, while a control's comes from "class".
    description.className = std::string(form->Attribute("name"));
    description.caption = StringProperty(*form, "windowTitle");
    const Rectangle window = Geometry(*form);
    description.clientWidth = window.width;
    description.clientHeight = window.height;
    // The position on the screen comes from these two properties, not from the geometry's x and y.
    description.left = NumberProperty(*form, "designLeft");
    description.top = NumberProperty(*form, "designTop");
    const Element* font = Property(*form, "font");
    if (font == nullptr || font->Child("family") == nullptr) {
        Fail("pas de police");
    }
    description.fontName = font->Child("family")->text;
    description.fontHeight = NumberProperty(*form, "fontHeight");
    description.pixelsPerInch = NumberProperty(*form, "pixelsPerInch");
    description.textHeight = NumberProperty(*form, "textHeight");
    // Only direct child widgets become controls, in the order of the file; the form's own property
    // elements are skipped here.
    for (const auto& child : form->children) {
        if (child->name != "widget") {
            continue;
        }
        ControlDescription control;
        control.className = std::string(child->Attribute("class"));
        control.name = std::string(child->Attribute("name"));
        const Rectangle r = Geometry(*child);
        control.left = r.x;
        control.top = r.y;
        control.width = r.width;
        control.height = r.height;
        control.caption = StringProperty(*child, "text");
        control.accessibleName = StringProperty(*child, "accessibleName");
        control.accessibleDescription = StringProperty(*child, "accessibleDescription");
        control.buddy = StringProperty(*child, "buddy");
        description.controls.push_back(std::move(control));
    }
    // The tab order is optional and stays empty without this element. A stop that names no control
    // throws, so every name kept in tabOrder can be looked up.
    if (const Element* tabStops = root->Child("tabstops")) {
        for (const auto& tabStop : tabStops->children) {
            (void)description.Control(tabStop->text); // names a control of the form
            description.tabOrder.push_back(tabStop->text);
        }
    }
    return description;
}
