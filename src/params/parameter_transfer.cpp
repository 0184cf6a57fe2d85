/*
 * Builds whole-table jobs from single link exchanges, all working on one shared image. A full read
 * fills the image, may overwrite it with factory values, then passes it to the page and map steps.
 * A reset writes the factory set first and ends in that same read. The image must be settled
 * before the refresh, which takes its values from it.
 */
#include "params/parameter_transfer.h"

#include "link/exchanges.h"
#include "link/write_groups.h"

namespace orventa::params {

void WriteAllParameters(link::TSerialLink &link, const TParameterImage &image, ProgressSink &progress) {
    // The group reports after each word; the step for word i belongs before its group, which the user
    // cannot tell apart on a blocking write. Word 0 (the 64th) takes no step.
    progress.StepProgress();
    link::WriteAllParameterWordsGroup(link, image.words(), [&progress](int done) {
        // With done counting the words sent, 1 to 62 step for the word that follows; the step
        // above makes it 63.
        if (done < kParameterWordCount - 1)
            progress.StepProgress();
    });
}

std::vector<int> ReadParameterWords(link::TSerialLink &link, TParameterImage &image, ProgressSink &progress) {
    std::vector<int> unanswered;
    // Bytes left from an earlier exchange could otherwise be taken for the reply to word 0.
    link.DiscardQueued();
    link.sleeper().sleepMs(20);
    progress.SetProgressMaximum(kParameterWordCount - 1);
    for (int i = 0; i < kParameterWordCount; ++i) {
        // Once the fitter has stopped the read, the words left keep their values, unasked.
        const auto reply = progress.StopRequested()
                               ? std::nullopt
                               : link::ExchangeParameterWord(link, static_cast<std::uint8_t>(i));
        progress.SetProgressPosition(i);
        if (reply)
            image[i] = WidenWord(i, *reply);
        else {
            // Words skipped by a stop land here too: one that holds from word 10 on returns 10 to
            // 63.
            unanswered.push_back(i);
            progress.ItemUnanswered("parameter word " + std::to_string(i));
        }
    }
    return unanswered;
}

bool NeedsProgramming(const TParameterImage &image) {
    const std::int32_t marker = image[word::ProgrammedMarker];
    return marker != kProgrammedMarker && marker != 0;
}

std::vector<int> ReadAllParameters(TTransferContext &context) {
    using enum text::MessageKey;
    context.Steps.ReadStarting();
    auto unanswered = ReadParameterWords(context.Link, context.Image, context.Steps);
    // Ask is tested before it is called because calling an empty std::function throws.
    if (NeedsProgramming(context.Image) && context.Ask &&
        context.Ask(MsgNotProgrammedQuestion, MsgNotProgrammedCaption))
        ApplyFactoryDefaults(context);
    RefreshAfterRead(context);
    return unanswered;
}

void RefreshAfterRead(TTransferContext &context) {
    RefreshSteps &steps = context.Steps;
    const TParameterImage &image = context.Image;
    steps.ShowStatus("Param.");
    steps.ShowParametersFirst(image);
    context.Maps.ReadMapSet(context.Link, image, steps);
    steps.ReadFactoryData();
    steps.SetInjectionBarScale();
    steps.ShowParametersSecond(image);
    steps.ReadCarData();
    steps.ShowParametersThird(image);
    steps.CheckCarData();
}

void ApplyFactoryDefaults(TTransferContext &context) {
    // The image changes first, since both calls below work from it.
    ApplyFactoryValues(context.Image);
    WriteAllParameters(context.Link, context.Image, context.Steps);
    context.Maps.ResetMapSet(context.Link, context.Image, context.Steps);
}

bool FactoryReset(TTransferContext &context) {
    using enum text::MessageKey;
    if (!context.Ask || !context.Ask(MsgResetQuestion, MsgResetCaption))
        return false;
    ApplyFactoryDefaults(context);
    // Changes the image only; the read below replaces this 0 unless word 53 stays unanswered.
    context.Image[word::FallingSwitchDelta] = 0;
    ReadAllParameters(context);
    return true;
}

} // namespace orventa::params
