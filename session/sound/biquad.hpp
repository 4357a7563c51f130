#pragma once

namespace drelko::sound {

// A second-order band-pass filter with 0 dB gain at its centre (the classic audio-EQ cookbook
// form), run in transposed direct form II in double precision.
class BandPass {
  public:
    BandPass() = default;
    BandPass(double centreHz, double q, double sampleRate);

    double process(double input) {
        const double output = b0_ * input + z1_;
        z1_ = b1_ * input - a1_ * output + z2_;
        z2_ = b2_ * input - a2_ * output;
        return output;
    }

  private:
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

}  // namespace drelko::sound
