/*
 * Draws an upright gain fader whose track is one or two level meters, with a decibel scale beside
 * it and a value box below. Readings come in through setMono or setStereo, which store them in
 * levels and call repaintChangedMeters. That reduces them to a MeterPicture of device-pixel rows
 * and asks for a repaint only when the picture differs from requestedPicture. paint builds a
 * MeterGeometry from the current size and text box, then draws the scale, the meters, the thumb
 * marker and the text box background in that order. Readings and the fader position both go
 * through proportionOf, so meters and fader share the parameter's range and snapping.
 */
#include "VUParamSlider.h"

#include "NumberText.h"

namespace zr::tz
{
namespace
{
constexpr float initialLevelDb = -120.0f; // below any gain range: nothing shows before the first reading
// Scale marks at or below this print as "-inf"; it is also the lowest entry of scaleMarksDb.
constexpr float offLevelDb = -100.0f;
// Bar width grows with the component height: at 400 px tall the mono bar is 400 x 0.041 = 16.4 px
// wide.
constexpr float barWidthPerHeight = 0.041f;
constexpr float barGapBelow = 10.0f;
constexpr float barShiftLeft = 10.0f;
constexpr float stereoBarGap = 2.0f;
constexpr float peakMarkerHeight = 4.0f;
// Segment lines run every 4 px up from the bar's foot, each 1.2 px thick.
constexpr float segmentPitch = 4.0f;
constexpr float segmentThickness = 1.2f;
constexpr float thumbMarkerHeight = 7.0f;
constexpr float thumbOutline = 2.0f;
constexpr float textBoxCorner = 8.0f;
constexpr float disabledAlpha = 0.5f;
constexpr float dimmedSaturation = 0.04f;
constexpr float scaleFontHeight = 12.0f;

const juce::Colour meterRed {0xffd22c24};
const juce::Colour meterBackground = juce::Colour (0xff555555).withAlpha (static_cast<juce::uint8> (76));
const juce::Colour segmentColour {0x4c000000};
const juce::Colour scaleColour {0xffd3d3d3};

/** The gain steps the level faders share, top to bottom; the scale sets them evenly. */
constexpr std::array<float, 9> scaleMarksDb {12.0f, 6.0f, 0.0f, -3.0f, -6.0f, -12.0f, -24.0f, -48.0f, -100.0f};

// Splits the name at semicolons and looks for an exact token, so "gain;mute" matches "mute" but
// "muted" does not.
bool nameHasToken (const juce::String& name, const juce::String& token)
{
    return juce::StringArray::fromTokens (name, ";", {}).contains (token);
}
} // namespace

VUParamSlider::VUParamSlider (juce::RangedAudioParameter& p) : ParameterSlider (p)
{
    // For a range that starts above -120 dB this reading snaps to the range start, so proportionOf
    // gives 0 and neither a bar nor a peak is drawn.
    levels.fill (initialLevelDb);
    // The gradient's end points are replaced in makeFillGradient, which stretches it over each bar
    // from its foot to its top.
    meterGradient = juce::ColourGradient (meterRed, 0.0f, 0.0f, meterRed.withRotatedHue (0.1f), 0.0f, 1.0f, false);

    setColour (juce::Slider::thumbColourId, juce::Colours::white);
    setSliderSnapsToMousePosition (false);
    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 28);
    setTextValueSuffix (" dB");
    setNumDecimalPlacesToDisplay (1);
    setSize (600, 400);
}

VUParamSlider::~VUParamSlider() = default;

void VUParamSlider::setMono (float rmsDb, float peakDb)
{
    // Channel 1's readings stay in levels, but pictureOf and drawMeters read them only while
    // stereo is set.
    stereo = false;
    levels[rms0] = rmsDb;
    levels[peak0] = peakDb;
    repaintChangedMeters();
}

void VUParamSlider::setStereo (float rms0Db, float rms1Db, float peak0Db, float peak1Db)
{
    stereo = true;
    // The argument order matches LevelIndex: rms0, rms1, peak0, peak1.
    levels = {rms0Db, rms1Db, peak0Db, peak1Db};
    repaintChangedMeters();
}

bool VUParamSlider::MeterPicture::operator== (const MeterPicture& other) const noexcept
{
    // Both channel slots are compared even in mono; pictureOf fills only slot 0 there, so slot 1
    // keeps noBar on both sides.
    return stereo == other.stereo && rmsTopPx == other.rmsTopPx && peakTopPx == other.peakTopPx;
}

VUParamSlider::MeterPicture VUParamSlider::pictureOf (const MeterGeometry& geometry) const
{
    // Positions within half a device pixel of each other draw the same pixels, to the eye.
    const auto pixelsPerUnit = Component::getApproximateScaleFactorForComponent (this);
    // Maps a 0..1 proportion to a device-pixel row. For example, 0.75 on a 200 px bar at scale 2
    // gives (0.25 x 200) x 2 = 100, and the peak's offset of -2 moves it to 96. A proportion of 0
    // gives noBar, matching drawMeters, which draws nothing at 0.
    const auto row = [&] (float proportion, float offset)
    {
        return proportion > 0.0f
                   ? juce::roundToInt (((1.0f - proportion) * geometry.barHeight + offset) * pixelsPerUnit)
                   : MeterPicture::noBar;
    };

    MeterPicture picture;
    picture.stereo = stereo;
    const int channels = stereo ? 2 : 1;
    for (int channel = 0; channel < channels; ++channel)
    {
        const auto slot = static_cast<size_t> (channel);
        picture.rmsTopPx[slot] = row (proportionOf (levels[static_cast<size_t> (channel == 0 ? rms0 : rms1)]), 0.0f);
        picture.peakTopPx[slot] =
            row (proportionOf (levels[static_cast<size_t> (channel == 0 ? peak0 : peak1)]), -peakMarkerHeight / 2.0f);
    }
    return picture;
}

juce::Rectangle<int> VUParamSlider::meterColumn (const MeterGeometry& geometry, bool stereo)
{
    // In stereo there are two bars, each two thirds of the mono width, plus the gap between them:
    // a 16 px mono bar gives 2 x 16 x 2/3 + 2 ≈ 23.3 px.
    const auto width = stereo ? 2.0f * geometry.barWidth * 2.0f / 3.0f + stereoBarGap : geometry.barWidth;
    // One pixel around the bars for their antialiased edges; the peak marker reaches half
    // its height above the top of the range.
    return juce::Rectangle<float> (geometry.barX, -peakMarkerHeight / 2.0f, width,
                                   geometry.barHeight + peakMarkerHeight)
        .expanded (1.0f)
        .getSmallestIntegerContainer();
}

void VUParamSlider::repaintChangedMeters()
{
    // The geometry is recomputed for each reading, so rows stay right after a resize between
    // readings.
    const auto geometry = getMeterGeometry();
    const auto picture = pictureOf (geometry);
    // Asked second: on some systems whether a window is minimised is a question to the
    // window system. A window that is hidden or minimised repaints as a whole when it shows
    // again.
    if (picture == requestedPicture || ! isShowing())
        return;

    // Between one and two meters the scale and the thumb marker move too.
    if (picture.stereo != requestedPicture.stereo)
        repaint();
    else
        repaint (meterColumn (geometry, stereo).getIntersection (getLocalBounds()));
    // Only a picture that was asked to repaint is stored, so the next reading is compared with
    // what the screen was last told to show.
    requestedPicture = picture;
}

double VUParamSlider::valueToProportionOfLength (double value)
{
    // Replaces the slider's own mapping, so the fader position follows the parameter's
    // normalisable range, skew and snapping included.
    return proportionOf (static_cast<float> (value));
}

double VUParamSlider::proportionOfLengthToValue (double proportion)
{
    const auto& range = getParameter().getNormalisableRange();
    // Clamping first keeps a drag past either end of the track at the range's ends. Snapping
    // afterwards makes a stepped range move in whole steps.
    const auto clamped = static_cast<float> (juce::jlimit (0.0, 1.0, proportion));
    return range.snapToLegalValue (range.convertFrom0to1 (clamped));
}

float VUParamSlider::proportionOf (float value) const
{
    const auto& range = getParameter().getNormalisableRange();
    // With the range's default snapping, values below the start give 0 and values above the end
    // give 1.
    return range.convertTo0to1 (range.snapToLegalValue (value));
}

VUParamSlider::MeterGeometry VUParamSlider::getMeterGeometry()
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    MeterGeometry geometry;
    // The text box comes from the look and feel's slider layout, and the bars end barGapBelow
    // above it: a 400 px slider with a 28 px box gets bars 400 - 28 - 10 = 362 px tall.
    geometry.textBox = getLookAndFeel().getSliderLayout (*this).textBoxBounds;
    geometry.barWidth = height * barWidthPerHeight;
    geometry.barHeight = height - static_cast<float> (geometry.textBox.getHeight()) - barGapBelow;
    // The bars are centred, then shifted 10 px left to leave room for the scale: a 600 px width
    // with a 16.4 px bar gives x = 281.8.
    geometry.barX = (width - geometry.barWidth) * 0.5f - barShiftLeft;
    return geometry;
}

void VUParamSlider::paint (juce::Graphics& g)
{
    if (! isEnabled())
        setAlpha (disabledAlpha);

    const auto geometry = getMeterGeometry();
    // The scale is drawn first and the thumb marker after the meters, so the marker lies over the
    // bars.
    drawScale (g, {geometry.barX, 0.0f, geometry.barWidth, geometry.barHeight});
    drawMeters (g, geometry);
    drawThumbMarker (g, geometry);

    g.setColour (findColour (juce::Slider::textBoxBackgroundColourId));
    g.fillRoundedRectangle (geometry.textBox.toFloat(), textBoxCorner);

    // After the first paint a drag over the height of the meter bar covers the range.
    const auto dragDistance = static_cast<int> (geometry.barHeight);
    // A bar height of zero or less, as before the slider is sized, leaves the drag sensitivity as
    // it was.
    if (dragDistance > 0)
        setMouseDragSensitivity (dragDistance);
}

juce::ColourGradient VUParamSlider::makeFillGradient (float barHeight) const
{
    // Each call works on a copy, so dimming and muting never build up in meterGradient.
    auto gradient = meterGradient;
    // A band the panel dims draws its meter washed out.
    if (getAlpha() != 1.0f)
        for (int i = 0; i < juce::jmin (2, gradient.getNumColours()); ++i)
            gradient.setColour (i, gradient.getColour (i).withSaturation (dimmedSaturation));
    // A name carrying the "mute" token turns every colour grey at its perceived brightness, after
    // any dimming.
    if (nameHasToken (getName(), "mute"))
        for (int i = 0; i < gradient.getNumColours(); ++i)
            gradient.setColour (i, juce::Colour::greyLevel (gradient.getColour (i).getPerceivedBrightness()));
    // The gradient runs from the bar's foot up to y 0, so a bar's colour depends on its height on
    // screen rather than on how full it is.
    gradient.point1 = {0.0f, barHeight};
    gradient.point2 = {0.0f, 0.0f};
    return gradient;
}

void VUParamSlider::drawMeters (juce::Graphics& g, const MeterGeometry& geometry)
{
    const auto bx = geometry.barX;
    const auto bw = geometry.barWidth;
    const auto bh = geometry.barHeight;
    // Each stereo bar is two thirds of the mono width, so the pair plus the gap is wider than one
    // mono bar.
    const auto stereoWidth = bw * 2.0f / 3.0f;
    const auto channelWidth = stereo ? stereoWidth : bw;

    g.setColour (meterBackground);
    if (stereo)
    {
        g.fillRoundedRectangle (bx, 0.0f, stereoWidth, bh, bw / 4.0f);
        g.fillRoundedRectangle (bx + stereoWidth + stereoBarGap, 0.0f, stereoWidth, bh, bw / 4.0f);
    }
    else
    {
        g.fillRoundedRectangle (bx, 0.0f, bw, bh, bw / 2.0f);
    }

    const auto fill = makeFillGradient (bh);
    const int channels = stereo ? 2 : 1;
    for (int channel = 0; channel < channels; ++channel)
    {
        const auto x = bx + (channel == 0 ? 0.0f : stereoWidth + stereoBarGap);
        const auto rms = proportionOf (levels[static_cast<size_t> (channel == 0 ? rms0 : rms1)]);
        const auto peak = proportionOf (levels[static_cast<size_t> (channel == 0 ? peak0 : peak1)]);
        // rmsTop is the y of the bar's top: a proportion of 0.5 on a 362 px bar gives 181.
        const auto rmsTop = (1.0f - rms) * bh;

        juce::Path bar;
        if (rms > 0.0f)
            bar.addRoundedRectangle (x, rmsTop, channelWidth, rms * bh, bw / 2.0f, bw / 2.0f, false, false, true, true);
        juce::Path marker;
        if (peak > 0.0f)
            marker.addRectangle (x, (1.0f - peak) * bh - peakMarkerHeight / 2.0f, channelWidth, peakMarkerHeight);

        // The bar and the marker share one gradient, so they get the same colour at the same
        // height.
        g.setGradientFill (fill);
        g.fillPath (bar);
        g.fillPath (marker);

        if (rms > 0.0f)
        {
            g.setColour (segmentColour);
            // Lines start at the foot and step up 4 px while they stay more than their thickness
            // below rmsTop, so none crosses the bar's top edge.
            for (auto y = bh; y - segmentThickness > rmsTop; y -= segmentPitch)
                g.drawLine (x, y, x + channelWidth, y, segmentThickness);
        }
    }
}

void VUParamSlider::drawThumbMarker (juce::Graphics& g, const MeterGeometry& geometry)
{
    const auto position = proportionOf (static_cast<float> (getValue()));
    // The marker travels the bar height minus its own height: at proportion 1 its top is at 0, and
    // at 0 its bottom meets the bar's foot.
    const auto top = (geometry.barHeight - thumbMarkerHeight) * (1.0f - position);
    const auto width = stereo ? 2.0f * (geometry.barWidth * 2.0f / 3.0f) + 6.0f : geometry.barWidth + 4.0f;
    const juce::Rectangle<float> marker {geometry.barX - 2.0f, top, width, thumbMarkerHeight};

    const auto thumb = findColour (juce::Slider::thumbColourId);
    g.setColour (thumb.withAlpha (0.3f));
    g.fillRect (marker);
    g.setColour (thumb);
    g.drawRect (marker, thumbOutline);
}

void VUParamSlider::drawScale (juce::Graphics& g, juce::Rectangle<float> meterArea)
{
    g.setFont (scaleFontHeight);
    g.setColour (scaleColour);
    // The nine marks share the height less barGapBelow evenly, by index rather than by dB value:
    // on a 362 px area each step is 352 / 8 = 44 px.
    const auto step = (meterArea.getHeight() - barGapBelow) / static_cast<float> (scaleMarksDb.size() - 1);
    // The text sits right of centre, further out in stereo, where the bars are wider.
    const int x = getWidth() / 2 + (stereo ? 15 : 8);
    for (size_t i = 0; i < scaleMarksDb.size(); ++i)
        g.drawText (scaleMarkText (scaleMarksDb[i]), x, static_cast<int> (static_cast<float> (i) * step), 100,
                    static_cast<int> (step), juce::Justification::topLeft, false);
}

juce::String VUParamSlider::scaleMarkText (float db)
{
    // -100 and anything below print "-inf". Positive values such as 12 get a plus sign, and 0 gets
    // none.
    if (db <= offLevelDb)
        return "-inf";
    return (db > 0.0f ? "+" : "") + shortestNumberText (db);
}
} // namespace zr::tz
