// Pattern search in a 752 x 480 frame, one and several instances, against
// normalised correlation over templates turned in 1-degree steps (OpenCV
// matchTemplate, one thread) and OpenCV's edge-based generalised Hough
// transform, on the same frames and rotation range. Counters
// give each side's accuracy against the poses the frames were drawn with:
// found (instances found / drawn), pos_err (mean, pixels), ang_err (mean,
// degrees).

#include "tests/vision/pattern/PatternScene.h"

#include "vision/pattern/FeatureFinder.h"

#include <benchmark/benchmark.h>

#ifdef QUELO_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <cmath>
#include <memory>
#include <vector>

namespace {

using scene::Pose;

constexpr Pose kTrained{300.0, 200.0, 0.0};
constexpr int32_t kTemplateSide = 100;
constexpr uint32_t kMinimumQuality = 70;

// Instances well apart, their angles spread over the range searched.
std::vector<Pose> instances(int count, double range) {
    const Pose places[] = {{160.3, 130.6, 0.0},
                           {420.7, 250.2, 0.0},
                           {620.1, 110.9, 0.0},
                           {230.5, 370.4, 0.0},
                           {560.8, 380.3, 0.0}};
    std::vector<Pose> poses;
    for (int i = 0; i < count; ++i) {
        Pose p = places[i];
        p.angle = count == 1 ? range * 0.37 : -range + 2.0 * range * (i + 0.5) / count;
        poses.push_back(p);
    }
    return poses;
}

std::vector<uint8_t> frameWith(const std::vector<Pose>& poses) {
    std::vector<uint8_t> image = scene::plainImage();
    for (const Pose& p : poses)
        scene::drawPattern(image, scene::kWidth, scene::kHeight, scene::asymmetricPattern(), p);
    scene::addNoise(image, 5.0, 17);
    return image;
}

struct Found {
    double x;
    double y;
    double angle;
};

// Mean errors of the nearest found pose to each drawn one (within 10 pixels).
void reportAccuracy(benchmark::State& state, const std::vector<Pose>& truth,
                    const std::vector<Found>& found) {
    int matched = 0;
    double position = 0.0;
    double angle = 0.0;
    for (const Pose& t : truth) {
        const Found* best = nullptr;
        double bestDistance = 10.0;
        for (const Found& f : found) {
            const double d = std::hypot(f.x - t.x, f.y - t.y);
            if (d < bestDistance) {
                bestDistance = d;
                best = &f;
            }
        }
        if (best == nullptr)
            continue;
        ++matched;
        position += bestDistance;
        angle += std::fabs(scene::angleError(best->angle, t.angle));
    }
    state.counters["found"] = static_cast<double>(matched) / truth.size();
    state.counters["extra"] = static_cast<double>(found.size()) - matched;
    state.counters["pos_err"] = matched ? position / matched : -1.0;
    state.counters["ang_err"] = matched ? angle / matched : -1.0;
}

struct PatternSetup : scene::FinderSetup {
    VC::FeatureFindBladeParameters parameters = scene::parameters(kTrained, 100.0f, 0);
};

// Args: instance count, rotation range in degrees either side.
void BM_PatternSearch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const double range = static_cast<double>(state.range(1));
    auto setup = std::make_unique<PatternSetup>();
    setup->images.setImage(frameWith({kTrained}));
    setup->finder.train(setup->images.album, setup->parameters, setup->target, setup->results);
    if (setup->results.status != VC::kTrainDone) {
        state.SkipWithError("training failed");
        return;
    }
    setup->parameters.minimumAngle = static_cast<float>(-range);
    setup->parameters.maximumAngle = static_cast<float>(range);
    setup->parameters.minimumQuality = kMinimumQuality;
    const std::vector<Pose> truth = instances(count, range);
    const std::vector<uint8_t> frame = frameWith(truth);
    for (auto _ : state) {
        // Each cycle brings a new image: the edge levels are computed again.
        setup->images.setImage(frame);
        setup->finder.search(setup->images.album, setup->parameters, setup->target, setup->results);
    }
    std::vector<Found> found;
    for (int i = 0; i < setup->results.matches.count; ++i) {
        const VC::FeatureFindMatch& m = setup->results.matches[i];
        // The target's pivot is its edge centre; carry it back to the drawn origin.
        const double u = setup->target.center.x - kTrained.x;
        const double v = setup->target.center.y - kTrained.y;
        const double a = m.angle * scene::kPi / 180.0;
        found.push_back({m.position.x - (std::cos(a) * u - std::sin(a) * v),
                         m.position.y - (std::sin(a) * u + std::cos(a) * v), m.angle});
    }
    reportAccuracy(state, truth, found);
}
BENCHMARK(BM_PatternSearch)
    ->Args({1, 15})
    ->Args({5, 15})
    ->Args({1, 180})
    ->Args({5, 180})
    ->Unit(benchmark::kMillisecond);

#ifdef QUELO_HAVE_OPENCV

// Normalised correlation of templates turned in 1-degree steps; a pose is a
// local maximum over positions and angles above the score threshold.
cv::Mat trainedCrop(const cv::Mat& trainingFrame) {
    const int x0 = static_cast<int>(kTrained.x) - kTemplateSide / 2;
    const int y0 = static_cast<int>(kTrained.y) - kTemplateSide / 2;
    return trainingFrame(cv::Rect(x0, y0, kTemplateSide, kTemplateSide));
}

// Turns x towards y about the template centre, as the frames are drawn.
cv::Mat turnedTemplate(const cv::Mat& crop, double degrees) {
    const double c = (kTemplateSide - 1) / 2.0;
    const double r = degrees * scene::kPi / 180.0;
    const cv::Matx23d turn(std::cos(r), -std::sin(r), c - std::cos(r) * c + std::sin(r) * c,
                           std::sin(r), std::cos(r), c - std::sin(r) * c - std::cos(r) * c);
    cv::Mat turned;
    cv::warpAffine(crop, turned, turn, crop.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(scene::kBackground));
    return turned;
}

constexpr int kGuilCannyLow = 30;
constexpr int kGuilCannyHigh = 90;
constexpr int kGuilAngleVotes = 50;
constexpr int kGuilScaleVotes = 20;
constexpr int kGuilPositionVotes = 10;

class RotatedTemplates {
public:
    static constexpr double kScoreThreshold = 0.7;
    static constexpr int kSuppressionRadius = 30;

    RotatedTemplates(const cv::Mat& trainingFrame, double range) {
        const cv::Mat crop = trainedCrop(trainingFrame);
        for (double a = -range; a <= range + 1e-9; a += 1.0) {
            templates_.push_back(turnedTemplate(crop, a));
            angles_.push_back(a);
        }
    }

    std::vector<Found> find(const cv::Mat& frame) const {
        cv::Mat best(frame.rows - kTemplateSide + 1, frame.cols - kTemplateSide + 1, CV_32F,
                     cv::Scalar(-1.0f));
        cv::Mat bestAngle(best.size(), CV_32F, cv::Scalar(0.0f));
        cv::Mat score;
        for (size_t i = 0; i < templates_.size(); ++i) {
            cv::matchTemplate(frame, templates_[i], score, cv::TM_CCOEFF_NORMED);
            const cv::Mat better = score > best;
            score.copyTo(best, better);
            bestAngle.setTo(static_cast<float>(angles_[i]), better);
        }
        std::vector<Found> found;
        for (;;) {
            double peak = 0.0;
            cv::Point at;
            cv::minMaxLoc(best, nullptr, &peak, nullptr, &at);
            if (peak < kScoreThreshold)
                break;
            found.push_back(
                {at.x + kTemplateSide / 2.0, at.y + kTemplateSide / 2.0, bestAngle.at<float>(at)});
            cv::circle(best, at, kSuppressionRadius, cv::Scalar(-1.0f), cv::FILLED);
        }
        return found;
    }

private:
    std::vector<cv::Mat> templates_;
    std::vector<double> angles_;
};

void BM_OpenCvRotatedTemplates(benchmark::State& state) {
    cv::setNumThreads(1);
    const int count = static_cast<int>(state.range(0));
    const double range = static_cast<double>(state.range(1));
    std::vector<uint8_t> training = frameWith({kTrained});
    const cv::Mat trainingFrame(scene::kHeight, scene::kWidth, CV_8UC1, training.data());
    const RotatedTemplates templates(trainingFrame, range);
    const std::vector<Pose> truth = instances(count, range);
    std::vector<uint8_t> pixels = frameWith(truth);
    const cv::Mat frame(scene::kHeight, scene::kWidth, CV_8UC1, pixels.data());
    std::vector<Found> found;
    for (auto _ : state)
        found = templates.find(frame);
    reportAccuracy(state, truth, found);
}
BENCHMARK(BM_OpenCvRotatedTemplates)->Args({1, 15})->Args({5, 15})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCvRotatedTemplates)
    ->Args({1, 180})
    ->Args({5, 180})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Edge-based like our search: OpenCV's generalised Hough transform (Guil's
// form) over position and rotation, scale fixed at 1, angles in 1-degree
// steps over the same range, trained on the same crop. Its angles run from
// 0 up, so it is trained on the crop turned back by the range.
void BM_OpenCvGeneralizedHoughGuil(benchmark::State& state) {
    cv::setNumThreads(1);
    const int count = static_cast<int>(state.range(0));
    const double range = static_cast<double>(state.range(1));
    std::vector<uint8_t> training = frameWith({kTrained});
    const cv::Mat trainingFrame(scene::kHeight, scene::kWidth, CV_8UC1, training.data());
    cv::Ptr<cv::GeneralizedHoughGuil> guil = cv::createGeneralizedHoughGuil();
    guil->setMinDist(30);
    guil->setLevels(360);
    guil->setAngleStep(1.0);
    guil->setMinAngle(0.0);
    guil->setMaxAngle(2.0 * range);
    // A range it accepts that holds only scale 1.
    guil->setMinScale(1.0);
    guil->setMaxScale(1.01);
    guil->setScaleStep(0.05);
    guil->setCannyLowThresh(kGuilCannyLow);
    guil->setCannyHighThresh(kGuilCannyHigh);
    guil->setAngleThresh(kGuilAngleVotes);
    guil->setScaleThresh(kGuilScaleVotes);
    guil->setPosThresh(kGuilPositionVotes);
    guil->setTemplate(turnedTemplate(trainedCrop(trainingFrame), -range),
                      cv::Point(kTemplateSide / 2, kTemplateSide / 2));
    const std::vector<Pose> truth = instances(count, range);
    std::vector<uint8_t> pixels = frameWith(truth);
    const cv::Mat frame(scene::kHeight, scene::kWidth, CV_8UC1, pixels.data());
    std::vector<cv::Vec4f> positions;
    for (auto _ : state)
        guil->detect(frame, positions);
    std::vector<Found> found;
    for (const cv::Vec4f& p : positions)
        found.push_back({p[0], p[1], p[3] - range});
    reportAccuracy(state, truth, found);
}
BENCHMARK(BM_OpenCvGeneralizedHoughGuil)
    ->Args({1, 15})
    ->Args({5, 15})
    ->Args({1, 180})
    ->Args({5, 180})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

#endif

} // namespace
