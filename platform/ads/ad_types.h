#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The values the advertising network defines for its requests and answers.

struct AdSize {
    int width = 0;  // density-independent pixels
    int height = 0;
    static constexpr AdSize banner() { return {320, 50}; }
    static constexpr AdSize mediumRectangle() { return {300, 250}; }
};

// The network's anchor positions, with its own numbers.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};
const char* adPositionName(AdPosition position);

enum class AdFormat { Banner, Interstitial, Rewarded };
constexpr std::size_t kAdFormatCount = 3;
const char* adFormatName(AdFormat format);

struct AdError {
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// The network's tag for child-directed treatment, with its own numbers.
enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };

// Settings that apply to every request the network sends from now on.
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment =
        TagForChildDirectedTreatment::Unspecified;
};

// One request: key/value extras (in the order they were added) and test devices.
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
    std::vector<std::string> testDevices;

    class Builder;
};

class AdRequest::Builder {
  public:
    Builder& addExtra(std::string key, std::string value) {
        m_request.extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    Builder& addTestDevice(std::string id) {
        m_request.testDevices.push_back(std::move(id));
        return *this;
    }
    AdRequest build() const { return m_request; }

  private:
    AdRequest m_request;
};

enum class AdapterState { NotReady, Ready };

// What initialisation reports: per adapter name its state, in the network's order.
struct InitializationStatus {
    std::vector<std::pair<std::string, AdapterState>> adapterStatusMap;
};

}  // namespace engine
