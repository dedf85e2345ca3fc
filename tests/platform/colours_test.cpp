/*
 * Tests the conversion between stored 32-bit colour numbers and QColor. A plain number holds red
 * in its low byte, with green and blue above it. A number with the top bit set names a system
 * colour, which is read from the application palette. A fixture installs a palette with a distinct
 * colour for each role, so each system number shows the role it maps to, and it puts the previous
 * palette back afterwards. Numbers of neither form give an invalid QColor, and valueFromColour
 * turns colours back into numbers, giving -1 for an invalid one.
 */
#include "platform/colours.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSet>
#include <iterator>
#include <gtest/gtest.h>

using namespace almarin::platform;

namespace {

// A palette whose roles all differ, so that a system colour shows which role it took.
class DistinctPalette : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Kept so that TearDown can put the application palette back; otherwise later tests would
        // see these colours.
        m_saved = QGuiApplication::palette();
        QPalette palette = m_saved;
        palette.setColor(QPalette::Button, QColor(10, 20, 30));
        palette.setColor(QPalette::ButtonText, QColor(40, 50, 60));
        palette.setColor(QPalette::Window, QColor(70, 80, 90));
        palette.setColor(QPalette::WindowText, QColor(100, 110, 120));
        palette.setColor(QPalette::Highlight, QColor(130, 140, 150));
        palette.setColor(QPalette::ToolTipBase, QColor(160, 170, 180));
        palette.setColor(QPalette::Base, QColor(190, 200, 210));
        palette.setColor(QPalette::Text, QColor(220, 230, 240));
        palette.setColor(QPalette::Dark, QColor(15, 25, 35));
        palette.setColor(QPalette::BrightText, QColor(45, 55, 65));
        palette.setColor(QPalette::HighlightedText, QColor(75, 85, 95));
        palette.setColor(QPalette::Midlight, QColor(105, 115, 125));
        palette.setColor(QPalette::ToolTipText, QColor(135, 145, 155));
        palette.setColor(QPalette::Shadow, QColor(165, 175, 185));
        palette.setColor(QPalette::Mid, QColor(195, 205, 215));
        // Set after the Text colour for all groups above, so only the disabled group gets a colour
        // of its own.
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(225, 235, 245));
        QGuiApplication::setPalette(palette);
    }
    void TearDown() override { QGuiApplication::setPalette(m_saved); }

  private:
    QPalette m_saved;
};

struct ColourCase
{
    quint32 value;
    QColor expected;
};

TEST_F(DistinctPalette, StoredNumbersGiveTheirColours)
{
    // 0x00123456 gives red 0x56, green 0x34 and blue 0x12: the lowest byte is red.
    const ColourCase cases[] = {
        {0x000000FF, QColor(255, 0, 0)},     {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},     {0x00123456, QColor(0x56, 0x34, 0x12)},
        {0x00000000, QColor(0, 0, 0)},       {0x00FFFFFF, QColor(255, 255, 255)},
        {0x8000000F, QColor(10, 20, 30)},    // button face
        {0x80000012, QColor(40, 50, 60)},    // button text
        {0x80000004, QColor(70, 80, 90)},    // menu
        {0x80000007, QColor(100, 110, 120)}, // menu text
        {0x80000005, QColor(190, 200, 210)}, // window background
        {0x80000008, QColor(220, 230, 240)}, // window text
        {0x8000000D, QColor(130, 140, 150)}, // highlight
        {0x80000018, QColor(160, 170, 180)}, // tool-tip background
    };
    for (const ColourCase& c : cases) {
        // The cast to qint32 makes numbers with the top bit set negative, which is the signed form
        // checked in SignedDecimalFormOfTheWindowBackground.
        const QColor colour = colourFromValue(qint32(c.value));
        EXPECT_EQ(colour, c.expected) << std::hex << c.value;
    }
}

// The sixteen colours of the system-colour window name sixteen different things on the
// desktop; with a palette whose roles all differ they show sixteen different colours.
TEST_F(DistinctPalette, TheSystemColourWindowsColoursStayApart)
{
    // Each index goes through systemColourValue, so the set ends up as large as the list only when
    // no two indices map to the same palette colour.
    const int indices[] = {0x04, 0x16, 0x18, 0x17, 0x0F, 0x12, 0x07, 0x08,
                           0x0D, 0x0E, 0x13, 0x02, 0x15, 0x09, 0x03, 0x05};
    QSet<QRgb> seen;
    for (const int index : indices)
        seen.insert(colourFromValue(systemColourValue(index)).rgb());
    EXPECT_EQ(seen.size(), qsizetype(std::size(indices)));
}

TEST_F(DistinctPalette, EverySystemIndexGivesAValidColour)
{
    // Every index from 0 to 30 must be recognised as a system value and must resolve to a valid
    // colour.
    for (int index = 0; index <= 30; ++index) {
        EXPECT_TRUE(isSystemColourValue(systemColourValue(index))) << index;
        EXPECT_TRUE(colourFromValue(systemColourValue(index)).isValid()) << index;
    }
}

TEST(Colours, NumbersThatAreNeitherGiveAnInvalidColour)
{
    for (const quint32 value :
         {0xFFFFFFFFu, 0x800000FFu, 0x8000001Fu, 0x80001005u, 0x01000000u, 0x02FF0000u}) {
        EXPECT_FALSE(colourFromValue(qint32(value)).isValid()) << std::hex << value;
        EXPECT_FALSE(isSystemColourValue(qint32(value))) << std::hex << value;
    }
}

TEST(Colours, SignedDecimalFormOfTheWindowBackground)
{
    // 0x80000005, the window-background number in the table above, read as a signed 32-bit value
    // is -2147483648 + 5 = -2147483643.
    EXPECT_EQ(kWindowBackground, -2147483643);
    EXPECT_EQ(kButtonFace, qint32(0x8000000F));
    EXPECT_EQ(kButtonText, qint32(0x80000012));
}

TEST(Colours, PlainColoursRoundTrip)
{
    EXPECT_EQ(valueFromColour(QColor(255, 0, 0)), 255);
    EXPECT_EQ(valueFromColour(QColor(0, 0, 255)), 0x00FF0000);
    // Alpha is dropped: a translucent red gives the same 255 as opaque red.
    EXPECT_EQ(valueFromColour(QColor(255, 0, 0, 40)), 255);
    // Hue 120 at full saturation and value is pure green, so a colour given in HSV is converted to
    // RGB first.
    EXPECT_EQ(valueFromColour(QColor::fromHsv(120, 255, 255)), 0x0000FF00);
    for (const qint32 value : {0, 255, 0x00123456, 0x00FFFFFF, 0x00ABCDEF})
        EXPECT_EQ(valueFromColour(colourFromValue(value)), value) << value;
    // -1 has all bits set, which the test above shows is neither form, so it converts back to an
    // invalid colour.
    EXPECT_EQ(valueFromColour(QColor()), -1);
    EXPECT_FALSE(colourFromValue(valueFromColour(QColor())).isValid());
}

} // namespace
