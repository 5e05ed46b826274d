#pragma once

#include "ParameterSlider.h"

#include <array>

namespace zr::tz
{
/** An upright level fader for a gain parameter that shows, behind its own thumb marker,
    one or two level meters (an RMS bar and a peak marker per channel), a decibel scale to
    the right of the bars and the slider's value box below.

    Readings arrive many times a second; the slider repaints only when they move something
    on screen by a whole pixel, only the meter column unless the layout changes between one
    and two meters, and not at all while it is not showing.

    Readings, the fader position and the scale all map through the parameter's own range,
    so for a stepped gain range the meters share the fader's steps. A reading at or below
    the range's start (minus infinity included) draws nothing. A click leaves the value
    alone; a drag moves it by the vertical travel over the height of the meter bar. */
class VUParamSlider : public ParameterSlider
{
public:
    explicit VUParamSlider (juce::RangedAudioParameter& parameter);
    ~VUParamSlider() override;

    /** One meter: channel 0's RMS and peak in dB; channel 1's readings are kept. */
    void setMono (float rmsDb, float peakDb);

    /** Two meters side by side, each from its own channel's readings in dB. */
    void setStereo (float rms0Db, float rms1Db, float peak0Db, float peak1Db);

    /** The readings shown, in dB: RMS of channels 0 and 1, then peak of channels 0 and 1. */
    const std::array<float, 4>& getLevels() const noexcept { return levels; }
    bool isStereo() const noexcept { return stereo; }

    void paint (juce::Graphics& g) override;
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

    /** The decibel scale beside the meter area; only the area's height is used. */
    void drawScale (juce::Graphics& g, juce::Rectangle<float> meterArea);

    /** A scale mark's text: "-inf" at or below -100 dB, a plus sign before positive values. */
    static juce::String scaleMarkText (float db);

    /** Where the meter bars lie for the slider's current size and layout. */
    struct MeterGeometry
    {
        float barX = 0.0f;      ///< left edge of the first bar
        float barWidth = 0.0f;  ///< the mono meter's width; each stereo meter is two thirds of it
        float barHeight = 0.0f; ///< the bars run from y 0 down to this
        juce::Rectangle<int> textBox;
    };
    MeterGeometry getMeterGeometry();

private:
    /** What the meters draw, as rows of device pixels: a bar's top and a peak marker's
        top per channel, or noBar when it is not drawn. */
    struct MeterPicture
    {
        static constexpr int noBar = -1;
        bool stereo = false;
        std::array<int, 2> rmsTopPx {noBar, noBar};
        std::array<int, 2> peakTopPx {noBar, noBar};

        bool operator== (const MeterPicture& other) const noexcept;
    };

    MeterPicture pictureOf (const MeterGeometry& geometry) const;
    /** Repaints what the new readings change on screen, if the slider is showing. */
    void repaintChangedMeters();
    /** The area the meters draw in, bars, peak markers and their soft edges included. */
    static juce::Rectangle<int> meterColumn (const MeterGeometry& geometry, bool stereo);
    void drawMeters (juce::Graphics& g, const MeterGeometry& geometry);
    void drawThumbMarker (juce::Graphics& g, const MeterGeometry& geometry);
    juce::ColourGradient makeFillGradient (float barHeight) const;
    float proportionOf (float value) const;

    enum LevelIndex
    {
        rms0,
        rms1,
        peak0,
        peak1
    };
    std::array<float, 4> levels;
    bool stereo = false;
    juce::ColourGradient meterGradient;
    /** The meters as the last repaint asked for them. */
    MeterPicture requestedPicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUParamSlider)
};
} // namespace zr::tz
