// Which renderer the real window asks SDL for: what was asked for wins; without a graphics
// device OpenGL could only run in software, so the software renderer is made without loading
// OpenGL at all; with one, the accelerated renderer is made and checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/sdl/renderer_choice.h"
#include "test_support.h"

namespace {

using sdl::RendererPlan;

// Each test runs a table of inputs through one function of the renderer choice. Two of them judge
// strings, the GL renderer's name and the value of an environment variable, and one looks through
// a device directory. PlanRenderer takes the device and forced answers as plain bools, so its
// order of precedence is tested without a real machine.
TEST(RendererChoice, GlRendererStringsOfSoftwareRasterizersAreKnown) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // Single words can mislead: a hardware Radeon string also names LLVM, and D3D12 stands before
    // both a software and a hardware adapter. An empty name counts as hardware.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Google SwiftShader", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"GDI Generic", true},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"D3D12 (NVIDIA GeForce GTX 1070)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sdl::IsSoftwareRasterizer(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoice, LibglAlwaysSoftwareIsReadAsMesaReadsIt) {
    // A null pointer is the unset variable; set but empty means the same.
    EXPECT_FALSE(sdl::SoftwareGlForced(nullptr));
    EXPECT_FALSE(sdl::SoftwareGlForced(""));
    for (const char* no : {"0", "false", "FALSE", "no", "n", "f"}) EXPECT_FALSE(sdl::SoftwareGlForced(no)) << no;
    for (const char* yes : {"1", "true", "yes", "y"}) EXPECT_TRUE(sdl::SoftwareGlForced(yes)) << yes;
}

TEST(RendererChoice, WhatWasAskedForWinsThenTheMachineDecides) {
    struct Case {
        const char* named;
        const char* hint;
        bool device;
        bool forced;
        RendererPlan plan;
    };
    // The rows follow the precedence: a named renderer, then a hint that is not empty, then
    // software if there is no device or software GL is forced, and only then the accelerated
    // renderer.
    const Case cases[] = {
        {"opengl", nullptr, false, false, RendererPlan::Named},
        {"software", "opengl", true, false, RendererPlan::Named},  // the option beats the hint
        {"", "opengl", false, false, RendererPlan::SdlHint},
        {"", "software", true, false, RendererPlan::SdlHint},
        {"", "", false, false, RendererPlan::Software},  // an empty hint asks for nothing
        {"", nullptr, false, false, RendererPlan::Software},
        {"", nullptr, true, true, RendererPlan::Software},
        {"", nullptr, true, false, RendererPlan::AcceleratedChecked},
    };
    // An unset hint is printed as a word, because a null char pointer must not be streamed.
    for (const Case& c : cases)
        EXPECT_EQ(int(sdl::PlanRenderer(c.named, c.hint, c.device, c.forced)), int(c.plan))
            << "named '" << c.named << "', hint " << (c.hint ? c.hint : "unset") << ", device " << c.device
            << ", forced " << c.forced;
}

TEST(RendererChoice, GraphicsDevicesAreTheDrmNodesAndTheVendorsDevices) {
    namespace fs = std::filesystem;
    struct Case {
        std::vector<std::string> files;
        bool device;
    };
    // Only the names count, as empty regular files are enough here. nvidia0 is a device, while
    // nvidiactl and fb0 are not.
    const Case cases[] = {
        {{}, false},
        {{"dri/by-path/pci-0000:00:02.0-card"}, false},  // a link folder alone opens nothing
        {{"dri/renderD128"}, true},
        {{"dri/card0"}, true},
        {{"nvidia0"}, true},
        {{"dxg"}, true},
        {{"nvidiactl", "fb0"}, false},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so no file is left over from the one before.
        testing_support::TempDir dev;
        std::string what;
        for (const std::string& f : c.files) {
            // Makes the dri folder where the name has one; for a plain name the parent exists
            // already, which is no error.
            fs::create_directories(fs::path(dev / f).parent_path());
            testing_support::WriteFile(dev / f, "");
            what += f + " ";
        }
        EXPECT_EQ(sdl::HasGraphicsDevice(dev.path()), c.device) << what;
    }
}

}  // namespace
