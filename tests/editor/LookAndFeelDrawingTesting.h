#pragma once

#include "LookAndFeel_Global.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace zr::tz::testing
{
/** Draws into a fresh image filled with one background colour. */
inline juce::Image renderImage (int width, int height, juce::Colour background,
                                const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);
    draw (g);
    return image;
}

/** A component painted whole (its children included) onto a background. */
inline juce::Image renderComponent (juce::Component& component, juce::Colour background)
{
    return renderImage (component.getWidth(), component.getHeight(), background,
                        [&component] (juce::Graphics& g) { component.paintEntireComponent (g, false); });
}

/** Whether two colours differ by at most the tolerance in every channel (anti-aliased edges). */
inline bool isNear (juce::Colour expected, juce::Colour actual, int tolerance = 6)
{
    return std::abs (expected.getRed() - actual.getRed()) <= tolerance &&
           std::abs (expected.getGreen() - actual.getGreen()) <= tolerance &&
           std::abs (expected.getBlue() - actual.getBlue()) <= tolerance &&
           std::abs (expected.getAlpha() - actual.getAlpha()) <= tolerance;
}

/** The brightest red channel inside an area of the image. */
inline int maxRedIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int brightest = 0;
    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
            brightest = juce::jmax (brightest, static_cast<int> (image.getPixelAt (x, y).getRed()));
    return brightest;
}

/** Whether every pixel of the image still has the background colour. */
inline bool isUniform (const juce::Image& image, juce::Colour background)
{
    for (auto y = 0; y < image.getHeight(); ++y)
        for (auto x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != background)
                return false;
    return true;
}

/** JUCE resolves typefaces through the default look and feel, so the object under test is
    the default for the length of each test. The thumb colour is the editor's red, which
    keeps the accent-filled shapes apart from white ticks and rings. */
class LookAndFeelDrawingTest : public ::testing::Test
{
protected:
    LookAndFeelDrawingTest()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
        lookAndFeel->setColour (juce::Slider::thumbColourId, accentThumb);
    }

    ~LookAndFeelDrawingTest() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    static inline const juce::Colour accentThumb {0xffff0000};
    static inline const juce::Colour black {0xff000000};

    std::unique_ptr<LookAndFeel_Global> lookAndFeel = std::make_unique<LookAndFeel_Global>();
};
} // namespace zr::tz::testing
