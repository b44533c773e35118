// The main window's description as every platform reads it, and the reader's refusals.
#include "FormDescription.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// Binary mode hands the reader the file's bytes as they are, with no line-ending conversion. A
// missing file only records a failure here, since gtest's ASSERT macros cannot be used in a
// function that returns a value; the reader then gets an empty text, which it refuses with an
// exception.
FormDescription MainWindow() {
    std::ifstream file(MAIN_FORM_PATH, std::ios::binary);
    EXPECT_TRUE(file.good()) << MAIN_FORM_PATH;
    return ReadFormDescription(std::string(std::istreambuf_iterator<char>(file), {}));
}

TEST(FormDescription, MainWindowAsDesigned) {
    const FormDescription form = MainWindow();
    EXPECT_EQ(form.className, "TFrmPrincipal");
    EXPECT_EQ(form.caption, "Calcul des clés RIB");
    EXPECT_EQ(form.left, 445);
    EXPECT_EQ(form.top, 280);
    EXPECT_EQ(form.clientWidth, 386);
    EXPECT_EQ(form.clientHeight, 36);
    EXPECT_EQ(form.fontName, "MS Sans Serif");
    EXPECT_EQ(form.fontHeight, -11);
    EXPECT_EQ(form.pixelsPerInch, 96);

    // Listed in the order the reader must keep, since the loop below pairs the two lists by index.
    const struct {
        const char* className;
        const char* name;
        int left, top, width, height;
        const char* caption;
    } controls[] = {
        {"TLabel", "Label1", 8, 8, 105, 21, "Numéro de compte :"},
        {"TEdit", "Edit_NumeroCpte", 120, 8, 137, 21, ""},
        {"TButton", "Btn_Calcul", 264, 8, 75, 21, "Clé RIB =>"},
        {"TEdit", "Edit_Dorvak", 344, 8, 33, 21, ""},
    };
    // Fatal on purpose: with fewer controls than expected, the loop would index past the end of
    // form.controls.
    ASSERT_EQ(form.controls.size(), std::size(controls));
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        SCOPED_TRACE(controls[i].name);
        const ControlDescription& control = form.controls[i];
        EXPECT_EQ(control.className, controls[i].className);
        EXPECT_EQ(control.name, controls[i].name);
        EXPECT_EQ(control.left, controls[i].left);
        EXPECT_EQ(control.top, controls[i].top);
        EXPECT_EQ(control.width, controls[i].width);
        EXPECT_EQ(control.height, controls[i].height);
        EXPECT_EQ(control.caption, controls[i].caption);
    }
    // The tab order is a list of names apart from the controls. Label1 is not in it, though it
    // comes first among the controls.
    EXPECT_EQ(form.tabOrder,
              (std::vector<std::string>{"Edit_NumeroCpte", "Btn_Calcul", "Edit_Dorvak"}));
    EXPECT_EQ(form.Control("Label1").buddy, "Edit_NumeroCpte");
    EXPECT_EQ(form.Control("Edit_NumeroCpte").accessibleName, "Numéro de compte");
    EXPECT_EQ(form.Control("Edit_NumeroCpte").accessibleDescription,
              "Code banque, code guichet et numéro de compte : 21 caractères");
    EXPECT_EQ(form.Control("Btn_Calcul").accessibleName, "Calculer la clé RIB");
    // An unknown name throws rather than giving an empty control; the cast only says that the
    // result is not wanted.
    EXPECT_THROW((void)form.Control("Btn_Absent"), EFormDescriptionError);
}

// The five named entities of XML, then a decimal reference and two hexadecimal ones. &#x1F600;
// lies beyond 16 bits, so it shows that a code point needing four bytes in UTF-8 is encoded whole.
// The XML declaration and the comment ahead of the root must be passed over.
TEST(FormDescription, EntitiesAndCharacterReferences) {
    const FormDescription form = ReadFormDescription(R"(<?xml version="1.0"?>
<!-- a comment -->
<ui version="4.0">
 <widget class="QWidget" name="TF">
  <property name="geometry"><rect><x>0</x><y>0</y><width>10</width><height>5</height></rect></property>
  <property name="windowTitle"><string>a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos; &#233;&#x20AC;&#x1F600;</string></property>
  <property name="font"><font><family>F</family></font></property>
  <property name="designLeft" stdset="0"><number>-3</number></property>
  <property name="designTop" stdset="0"><number>4</number></property>
  <property name="fontHeight" stdset="0"><number>-11</number></property>
  <property name="pixelsPerInch" stdset="0"><number>96</number></property>
  <property name="textHeight" stdset="0"><number>13</number></property>
 </widget>
</ui>)");
    EXPECT_EQ(form.caption, "a <b> & \"c\" 'd' é€😀");
    // The position comes from designLeft, -3, and not from the x of the geometry, which is 0.
    EXPECT_EQ(form.left, -3);
    EXPECT_TRUE(form.controls.empty());
    EXPECT_TRUE(form.tabOrder.empty());
}

TEST(FormDescription, RefusesWhatItCannotRead) {
    // Leaves ui and widget open, so that each text below adds its own content and closing tags.
    const std::string head = R"(<ui><widget class="QWidget" name="TF">)";
    const std::string geometry =
        R"(<property name="geometry"><rect><x>0</x><y>0</y><width>1</width><height>1</height></rect></property>)";
    const std::string settings =
        R"(<property name="font"><font><family>F</family></font></property>
<property name="designLeft"><number>0</number></property><property name="designTop"><number>0</number></property>
<property name="fontHeight"><number>-11</number></property><property name="pixelsPerInch"><number>96</number></property>
<property name="textHeight"><number>13</number></property>)";
    // From an empty text to tags left open or mismatched, then missing parts, a tab stop naming no
    // control, a control without properties, an unknown entity, a surrogate half (D800, which is
    // no character) and an attribute without a value. The last text gives its length, 4 + 1 + 5 =
    // 10, because a string built from the pointer alone would end at the zero byte.
    const std::string texts[] = {
        "",
        "<ui>",
        "<ui></uix>",
        head,
        head + "</widget></ui>",                                // no geometry
        head + geometry + "</widget></ui>",                     // no font
        head + geometry + settings + "</widget></ui> trailing", // text after the root
        head + geometry + settings + "</widget><tabstops><tabstop>Nope</tabstop></tabstops></ui>",
        head + geometry + settings + R"(<widget class="TEdit" name="E"></widget></widget></ui>)",
        head + geometry + "<property name=\"windowTitle\"><string>&bogus;</string></property>" +
            settings + "</widget></ui>",
        head + geometry + "<property name=\"windowTitle\"><string>&#xD800;</string></property>" +
            settings + "</widget></ui>",
        "<ui><widget class=\"QWidget\" name=\"TF\" broken></widget></ui>",
        std::string("<ui>\0</ui>", 10),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        try {
            (void)ReadFormDescription(text);
            // Reached only when the text was read without an exception. An exception of another
            // type is not caught here, and gtest reports it as a failure too.
            ADD_FAILURE() << "read";
        } catch (const EFormDescriptionError& error) {
            // rfind limited to position 0 tests for a prefix: it gives 0 when the message starts
            // with these words and npos otherwise.
            EXPECT_EQ(std::string(error.what()).rfind("Description de fiche illisible : ", 0), 0u)
                << error.what();
        }
    }
}

} // namespace
