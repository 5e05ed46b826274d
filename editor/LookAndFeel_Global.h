#pragma once

#include "EmbeddedFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr::tz
{

/** The editor's one look and feel: colours, fonts and the drawing style of its widgets.

    Components choose a style by their component name; getLabelFont lists the label
    names it knows. Every font whose typeface name is JUCE's default sans-serif name
    draws with the embedded bold face, so this object must be JUCE's default look and
    feel (juce::Desktop::setDefaultLookAndFeel) for fonts to resolve to it everywhere.

    An instance is made per editor window and deletes itself when JUCE shuts its
    user-interface support down; all instances share one set of embedded typefaces.
*/
class LookAndFeel_Global : public juce::LookAndFeel_V4, public juce::DeletedAtShutdown
{
public:
    enum ColourIds
    {
        accentColourId = 10000,        ///< accent; copied into the text buttons' "on" text colour at construction
        buttonOutlineColourId = 10001, ///< outline of text buttons
    };

    LookAndFeel_Global();

    /** The label's font, chosen by the first rule its component name matches. */
    juce::Font getLabelFont (juce::Label& label) override;

    /** The font of a label named "bubble": bold at 12 points. */
    juce::Font getSliderPopupFont (juce::Slider& slider) override;

    /** The default face, bold only, at 13 points. */
    juce::Font getPopupMenuFont() override;

    /** Yellow-tinted thumb colour at the top right fading to the thumb colour at the bottom left.
        Reads this object's own Slider::thumbColourId, not any single slider's. */
    juce::ColourGradient getAccentGradient (juce::Rectangle<float> area) const;

    //==============================================================================
    // Buttons and toggles

    /** Bold default face: 13 pixels inside the menu bar, else at its default height. */
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    /** A rounded body with an outline; a "link button" is a white-rimmed pill, blue when on;
        buttons in the menu bar get no background. */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The A | B compare button (named "button a b;A" or ";B") lights the letter in force;
        every other text button keeps JUCE's text. */
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** A sliding switch for names starting with "switch", else a tick box with text. */
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    /** A white rounded outline, or when ticked an accent-filled box with a white tick. */
    void drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** An open tick of the given height: (0.25, 0.5) to (0.5, 0.75) to (0.75, 0.25) times the height. */
    juce::Path getTickShape (float height) override;

    //==============================================================================
    // Slider drawing (LookAndFeel_GlobalSliderDrawing.cpp, LookAndFeel_GlobalValueBubble.cpp);
    // the layout hooks are declared below

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

    /** A 2-pixel line in the track colour, placed from the slider's own origin. */
    void drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                     juce::Slider& slider) override;

    /** Round thumbs with their value bubbles behind the text box. */
    void drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                juce::Slider& slider) override;

    /** A white ring 1.5 pixels wide around an accent-gradient disc filling the area;
        the disc is drawn at 70 % alpha when the slider is disabled. */
    void drawThumb (juce::Graphics& g, juce::Slider& slider, juce::Rectangle<float> area);

    /** A dark rounded body whose outline reaches out to the tip when the tip lies within
        3 pixels of the body, over a faint shadow along its lower edge. */
    void drawValueBubble (juce::Graphics& g, juce::Rectangle<float> body, juce::Point<float> tip);

    //==============================================================================
    // Popup menus

    /** A 1.5-pixel frame around a dark body. */
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    /** JUCE's width; items are 24 pixels high and separators 1. */
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    //==============================================================================
    // Tabs

    int getTabButtonOverlap (int tabDepth) override;

    /** The bar's width shared equally between its tabs, plus 2 for the overlap. */
    int getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth) override;

    /** A 2-pixel frame with rounded top corners around the body; the front tab is solid white. */
    void drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;

    /** A white line along the bar's bottom edge. */
    void drawTabbedButtonBarBackground (juce::TabbedButtonBar& bar, juce::Graphics& g) override;

    //==============================================================================
    // Window chrome drawn as nothing (LookAndFeel_GlobalWindowChrome.cpp)

    /** Nothing: the corner resizer works but is invisible. */
    void drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    /** Nothing: a call-out box shows only its content, without frame or arrow. */
    void drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                   juce::Image& cachedImage) override;

    int getCallOutBoxBorderSize (const juce::CallOutBox& box) override;

    /** The default face with the style "Bold", 12 pixels high, letters spaced by 0.1. */
    virtual juce::Font getBoldFont();

    // Slider layout and value box (LookAndFeel_GlobalSliderLayout.cpp).

    /** Thumb radius and value-bubble height for a slider of the given height. */
    struct ThumbSize
    {
        float radius;
        float bubbleHeight;
    };
    ThumbSize getThumbSize (const juce::Slider& slider) const;

    /** Where the value bubble for a value sits: above a vertical slider's thumb, beside a
        horizontal one's (to its left near the right end). Empty for other styles. */
    juce::Rectangle<int> getValueBubbleBounds (juce::Slider& slider, double value);

    int getSliderThumbRadius (juce::Slider& slider) override;

    /** JUCE's layout; a text box without a size of its own follows the thumb as a bubble. */
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

    /** The editor's value box (ValueBoxLabel). */
    juce::Label* createSliderTextBox (juce::Slider& slider) override;

private:
    juce::SharedResourcePointer<EmbeddedFonts> fonts;
    float labelBaseHeight = 15.0f; ///< points; the "band" and "fader" label sizes derive from it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_Global)
};

} // namespace zr::tz
