// What every platform's windows do the same way, checked where no toolkit is linked (and so
// under Wine too).
#include "FormDescription.h"
#include "WindowRules.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using window_rules::Rect;

// The lower-casing of ASCII letters, standing for the user's locale's rules.
std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lower;
}

TEST(WindowRules, TitleFromTheExecutablesName) {
    const struct {
        const char* path;
        const char* separators;
        std::string title;
    } cases[] = {
        {"/opt/x/ABC.DEF.EXE", "/", "Abc"},
        {"C:\\Program Files\\Dorvak\\Dorvak.exe", "\\/", "Dorvak"},
        {"C:\\OUTILS\\ABC.DEF.EXE", "\\/", "Abc"},
        {"C:/mixed\\x.exe", "\\/", "x"},
        {"/usr/bin/dORVAK", "/", "dorvak"}, // the first character is kept as it is
        {"/home/a.b/CALC", "/", "Calc"},    // dots in folders do not count
        {"MonOutil.v2", "/", "Monoutil"},
        {"/tmp/.dorvak", "/", ""},
        {"/tmp/", "/", ""},
        {"/tmp/ÉCOLE", "/", "École"}, // the first character, however long, is kept
        {"/tmp/éCOLE", "/", "école"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(window_rules::TitleFromExecutablePath(c.path, c.separators, AsciiLower), c.title);
    }
    // At most 255 characters, counted as characters, not bytes.
    std::string longName = "/tmp/";
    for (int i = 0; i < 300; ++i) {
        longName += "É";
    }
    const std::string title = window_rules::TitleFromExecutablePath(longName, "/", AsciiLower);
    EXPECT_EQ(title.size(), 255u * 2);
}

TEST(WindowRules, ErrorDisplayAddsAFullStopAfterACodeAboveIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"correcte", "correcte."},
        {"fin.", "fin."},
        {"a/", "a/."},
        {"a-", "a-"},
        {"a ", "a "},
        {"a!", "a!"},
        {"(a)", "(a)"},
        {"a,", "a,"},
        {"clé", "clé."},
        {"", ""},
        {"😀", "😀."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window_rules::ErrorDisplayText(c.message), c.shown) << c.message;
    }
}

TEST(WindowRules, DecimalSeparatorIsOneAsciiCharacterElseAFullStop) {
    EXPECT_EQ(window_rules::DecimalSeparatorOf(","), ',');
    EXPECT_EQ(window_rules::DecimalSeparatorOf("."), '.');
    EXPECT_EQ(window_rules::DecimalSeparatorOf("x"), 'x');
    EXPECT_EQ(window_rules::DecimalSeparatorOf(""), '.');
    EXPECT_EQ(window_rules::DecimalSeparatorOf(",,"), '.');
    EXPECT_EQ(window_rules::DecimalSeparatorOf("\u066b"), '.'); // the Arabic decimal separator
}

TEST(WindowRules, ErrorClassIsNamedAsInTheSource) {
    EXPECT_EQ(window_rules::ErrorClassName(EFormDescriptionError("x")), "EFormDescriptionError");
    EXPECT_EQ(window_rules::ErrorClassName(std::runtime_error("x")), "std::runtime_error");
}

TEST(WindowRules, StartupErrorNamesClassModuleAddressAndMessage) {
    // The address has the pointer's width: 16 digits on 64 bits, 8 in the browser's 32.
    const bool wide = sizeof(std::uintptr_t) == 8;
    EXPECT_EQ(window_rules::StartupErrorText("EFormDescriptionError", "Dorvak.exe", 0x1234ABCD,
                                             "Description de fiche illisible", "\r\n"),
              std::string("Exception EFormDescriptionError dans le module Dorvak.exe dans ") +
                  (wide ? "000000001234ABCD" : "1234ABCD") +
                  ".\r\nDescription de fiche illisible.\r\n");
    // A message that ends with a full stop gets no second one.
    EXPECT_EQ(window_rules::StartupErrorText("E", "dorvak", 0, "Fin.", "\n"),
              std::string("Exception E dans le module dorvak dans ") +
                  (wide ? "0000000000000000" : "00000000") + ".\nFin.\n");
}

TEST(WindowRules, ScalingRoundsEachEdge) {
    EXPECT_EQ(window_rules::MulDiv(-11, 144, 96), -17); // halves away from zero
    EXPECT_EQ(window_rules::MulDiv(11, 144, 96), 17);
    EXPECT_EQ(window_rules::MulDiv(7, 1, 2), 4);
    // The button of the main window at 144 pixels per inch with a text height of 20.
    EXPECT_EQ(window_rules::Scaled(Rect{264, 8, 75, 21}, 20, 13), (Rect{406, 12, 116, 33}));
    // Two neighbours still meet: the size is the difference of the scaled edges.
    const Rect a = window_rules::Scaled(Rect{0, 0, 5, 5}, 3, 2);
    const Rect b = window_rules::Scaled(Rect{5, 0, 5, 5}, 3, 2);
    EXPECT_EQ(a.left + a.width, b.left);
}

TEST(WindowRules, LayoutWidensJustEnoughForACaption) {
    EXPECT_EQ(window_rules::WideningFor(75, 63, 50), 1.0);
    EXPECT_EQ(window_rules::WideningFor(100, 100, 99), 1.0); // a pixel to spare is enough
    EXPECT_DOUBLE_EQ(window_rules::WideningFor(100, 100, 100), 1.01);
    EXPECT_DOUBLE_EQ(window_rules::WideningFor(100, 88, 100), 1.13);
    EXPECT_EQ(window_rules::WideningFor(0, 0, 10), 1.0); // nothing to widen
    // Edges rounded up: neighbours still meet, and the caption gets at least what it needs.
    EXPECT_EQ(window_rules::Widened(Rect{8, 8, 105, 21}, 1.1), (Rect{9, 8, 116, 21}));
    const Rect a = window_rules::Widened(Rect{0, 0, 5, 5}, 1.3);
    const Rect b = window_rules::Widened(Rect{5, 0, 5, 5}, 1.3);
    EXPECT_EQ(a.left + a.width, b.left);
}

// Controls that touch still touch once widened, whatever their edges and the factor: each
// right edge is scaled where its neighbour's left edge is, so the two round alike (scaling
// a width by itself rounds differently, and leaves a pixel's gap or overlap).
TEST(WindowRules, WidenedNeighboursStillMeet) {
    for (const double factor : {1.01, 1.07, 1.1, 1.13, 1.3, 1.5, 2.37}) {
        for (int left = 0; left < 60; ++left) {
            for (int width = 1; width < 40; ++width) {
                const Rect control = window_rules::Widened(Rect{left, 0, width, 5}, factor);
                const Rect neighbour = window_rules::Widened(Rect{left + width, 0, 7, 5}, factor);
                ASSERT_EQ(control.left + control.width, neighbour.left)
                    << "factor " << factor << ", control at " << left << " of width " << width;
                ASSERT_GE(control.width, width);
            }
        }
    }
}

TEST(WindowRules, WindowKeptOnItsScreen) {
    const Rect frame{445, 280, 392, 62};
    const struct {
        const char* name;
        Rect available;
        int left, top;
    } cases[] = {
        {"fits", {0, 0, 1920, 1080}, 445, 280},
        {"too narrow", {0, 0, 800, 600}, 408, 280},
        {"a panel below", {0, 30, 1024, 300}, 445, 268},
        {"smaller than the window", {0, 0, 300, 40}, 0, 0},
        {"second screen on the right", {1920, 0, 1280, 1024}, 1920, 280},
        {"screen on the left", {-1280, 0, 1280, 1024}, -392, 280},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect placed = window_rules::FitOnScreen(frame, c.available);
        EXPECT_EQ(placed.left, c.left);
        EXPECT_EQ(placed.top, c.top);
        EXPECT_EQ(placed.width, frame.width);
        EXPECT_EQ(placed.height, frame.height);
    }
}

} // namespace
