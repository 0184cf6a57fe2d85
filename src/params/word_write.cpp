/*
 * Applies word writes to a parameter image in list order, so the last write to an index wins; one
 * function also sends each word after storing it, the other changes a copy.
 */
#include "params/word_write.h"

#include "link/write_groups.h"

namespace orventa::params {

void ApplyWordWrites(link::TSerialLink &link, TParameterImage &image, const TWordWrites &writes) {
    for (const TWordWrite &w : writes) {
        image[w.Index] = w.Value;
        link::WriteParameterWordGroup(link, static_cast<std::uint8_t>(w.Index), image.WireWord(w.Index),
                                      w.PauseBefore, w.PauseAfter);
    }
}

TParameterImage WithWrites(TParameterImage image, const TWordWrites &writes) {
    for (const TWordWrite &w : writes)
        image[w.Index] = w.Value;
    return image;
}

} // namespace orventa::params
