/*
 * Stores word writes into a parameter image in list order, so the last of two writes to one index
 * stays, either sending each word or changing only a copy.
 */
#include "params/word_write.h"

#include "params/parameter_transfer.h"

namespace orventa::params {

void ApplyWordWrites(link::TSerialLink &link, TParameterImage &image, const TWordWrites &writes) {
    for (const TWordWrite &w : writes) {
        image[w.Index] = w.Value;
        WriteParameterWord(link, w.Index, w.Value, w.PauseBefore, w.PauseAfter);
    }
}

TParameterImage WithWrites(TParameterImage image, const TWordWrites &writes) {
    for (const TWordWrite &w : writes)
        image[w.Index] = w.Value;
    return image;
}

} // namespace orventa::params
