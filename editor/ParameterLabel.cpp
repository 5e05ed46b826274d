// ParameterLabel: the value text, dragging, the mouse wheel and painting.
#include "ParameterLabel.h"

#include "NumberText.h"

#include <cmath>

namespace zr::tz
{
namespace
{
constexpr int nameLength = 20;
constexpr float dragPixelsForFullRange = 250.0f;
constexpr float cornerSize = 6.0f;
constexpr float backgroundBrightness = 0.6f;
const juce::Colour backgroundColour {0xff021929};

constexpr int popupWidth = 200;
constexpr int popupEdgeMargin = 2;

/** Float conversions leave a whole number a few units in the last place below itself
    (53 on a 0 to 100 range comes back as 52.9999962); within this distance of a whole
    number the value counts as that number before it is truncated. */
constexpr double wholeNumberTolerance = 1.0e-3;

juce::String truncatedText (float value)
{
    const auto nearest = std::round (static_cast<double> (value));
    const auto whole = std::abs (static_cast<double> (value) - nearest) < wholeNumberTolerance
                           ? nearest
                           : std::trunc (static_cast<double> (value));
    return juce::String (static_cast<juce::int64> (whole));
}
} // namespace

ParameterLabel::ParameterLabel (juce::RangedAudioParameter& p)
    : juce::Label (p.getName (nameLength), {}), parameter (&p), popup (p)
{
    setEditable (true, false, false);
    setJustificationType (juce::Justification::centred);
    onEditorShow = [this] { showPopup(); };
    onEditorHide = [this] { hidePopup(); };

    attachment = std::make_unique<juce::ParameterAttachment> (
        p, [this] (float value) { onParameterValue (value); }, nullptr);
    attachment->sendInitialUpdate();

    setSize (100, 20);
}

ParameterLabel::~ParameterLabel()
{
    attachment.reset();
    if (gestureOpen)
        parameter->endChangeGesture();
}

void ParameterLabel::setSuffix (const juce::String& newSuffix)
{
    suffix = newSuffix;
    refreshText();
}

void ParameterLabel::setDecimals (int newDecimals)
{
    decimals = newDecimals;
    refreshText();
}

juce::String ParameterLabel::formatValue (float value) const
{
    const auto number = decimals == 0 ? truncatedText (value) : juce::String (static_cast<double> (value), decimals);
    return number + suffix;
}

void ParameterLabel::updateText (float value)
{
    setText (formatValue (value), juce::sendNotificationAsync);
}

void ParameterLabel::onParameterValue (float value)
{
    updateText (value);
}

float ParameterLabel::currentValue() const
{
    const auto& range = parameter->getNormalisableRange();
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue())));
}

void ParameterLabel::refreshText()
{
    updateText (currentValue());
}

void ParameterLabel::writeNormalised (float normalised)
{
    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
}

void ParameterLabel::writeAsShown (float normalised)
{
    const auto& range = parameter->getNormalisableRange();
    const auto value = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
    const auto shown = formatValue (value).getFloatValue();
    const auto shownNormalised = range.convertTo0to1 (range.snapToLegalValue (shown));
    // Only a change reaches the host: an edit that ends on the value held writes nothing.
    if (shownNormalised != parameter->getValue())
        writeNormalised (shownNormalised);
}

void ParameterLabel::mouseDown (const juce::MouseEvent&)
{
    // A press without a release in between (a lost mouse-up) must not nest gestures.
    if (! gestureOpen)
    {
        gestureOpen = true;
        parameter->beginChangeGesture();
    }
    dragStartValue = parameter->getValue();
}

void ParameterLabel::mouseDrag (const juce::MouseEvent& e)
{
    const auto dx = juce::roundToInt (e.getDistanceFromDragStartX());
    const auto dy = juce::roundToInt (e.getDistanceFromDragStartY());
    writeNormalised (dragStartValue + static_cast<float> (dx - dy) / dragPixelsForFullRange);
}

void ParameterLabel::mouseUp (const juce::MouseEvent& e)
{
    const bool dragged = e.mouseWasDraggedSinceMouseDown();
    // Inside the drag's own gesture, so the host records one change that ends as shown.
    if (dragged)
        writeAsShown (parameter->getValue());
    if (gestureOpen)
    {
        gestureOpen = false;
        parameter->endChangeGesture();
    }
    if (! dragged)
        showEditor();
}

void ParameterLabel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    writeAsShown (parameter->getValue() - wheel.deltaY);
    popup.mouseWheelMove (e, wheel);
}

void ParameterLabel::textWasEdited()
{
    // Text that is no number in the label's unit leaves the value as it was.
    if (const auto typed = readNumber (getText(), suffix))
    {
        const auto& range = parameter->getNormalisableRange();
        writeAsShown (range.convertTo0to1 (range.snapToLegalValue (static_cast<float> (*typed))));
    }
    // What was typed gives way to the value in the label's own format, changed or not.
    refreshText();
}

void ParameterLabel::paint (juce::Graphics& g)
{
    g.setColour (backgroundColour.withMultipliedBrightness (backgroundBrightness));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);
    getLookAndFeel().drawLabel (g, *this);
}

void ParameterLabel::showPopup()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    popup.setVisible (true);
    parent->addAndMakeVisible (popup);
    if (auto* textEditor = getCurrentTextEditor();
        textEditor != nullptr && textEditor->getJustificationType() != juce::Justification::centred)
        textEditor->setJustification (juce::Justification::centred);

    const auto area = getBounds();
    auto x = area.getX() - popupWidth / 2 + area.getWidth() / 2;
    if (x < popupEdgeMargin)
        x = popupEdgeMargin;
    if (x + popupWidth > parent->getWidth() - popupEdgeMargin)
        x = parent->getWidth() - popupEdgeMargin - popupWidth;
    auto y = area.getBottom();
    if (y + area.getHeight() > parent->getHeight() - popupEdgeMargin)
        y = area.getY() - area.getHeight();
    popup.setBounds (x, y, popupWidth, area.getHeight());

    popup.toFront (false);
    popup.setAlwaysOnTop (true);
}

void ParameterLabel::hidePopup()
{
    // A click into the popup's slider ends the typing; the popup stays for the slider.
    if (popup.isMouseOver (true))
        return;
    if (auto* parent = popup.getParentComponent())
        parent->removeChildComponent (&popup);
}
} // namespace zr::tz
