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

    /** The default face with the style "Bold", 12 pixels high, letters spaced by 0.1. */
    virtual juce::Font getBoldFont();

    // Slider layout and value box (LookAndFeel_GlobalSliders.cpp).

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
