# Thin wrapper around CMake: `make` builds everything, `make test` runs every test, `make run` builds only the
# program and starts the display.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS := $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= examples/example.ydcf
# CI turns warnings into errors; a user's build never fails on a newer compiler's new warning.
WARNINGS_AS_ERRORS ?= OFF
# Sanitizers to build with, for instance address,undefined (see asan-test).
SANITIZE ?=
CCACHE := $(shell command -v ccache 2>/dev/null)
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_COMPILE_WARNING_AS_ERROR=$(WARNINGS_AS_ERRORS) \
  -DYD_SANITIZE=$(SANITIZE) \
  $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE))

.PHONY: all deps configure build program test asan-test run package format check-format clean

all: build

deps:
	@missing=""; \
	for p in $$(grep -v '^\s*#' packages.txt); do \
	  dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q '^install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  else \
	    echo "Missing Debian packages:$$missing (run as root to install them)"; exit 1; \
	  fi; \
	fi

# Ninja when it is installed (deps installs it, so it is looked for only then); a build folder keeps the
# generator it was made with. CMake runs again only for new flags: the build itself notices changed CMake files.
CONFIGURED := $(BUILD_DIR)/configured-with
configure: deps
	@if [ -f $(BUILD_DIR)/CMakeCache.txt ] && [ "$$(cat $(CONFIGURED) 2>/dev/null)" = "$(CMAKE_FLAGS)" ]; then exit 0; fi; \
	generator=$$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' $(BUILD_DIR)/CMakeCache.txt 2>/dev/null); \
	if [ -z "$$generator" ]; then \
	  if command -v ninja >/dev/null; then generator=Ninja; else generator="Unix Makefiles"; fi; \
	fi; \
	cmake -S . -B $(BUILD_DIR) -G "$$generator" $(CMAKE_FLAGS) && echo "$(CMAKE_FLAGS)" > $(CONFIGURED)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The display program alone, without the tests and benchmarks.
program: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target yemradisplay

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Debian package, build/yemradisplay_VERSION_ARCH.deb.
package: build
	cmake --build $(BUILD_DIR) --target package

# Every test on a build with AddressSanitizer and UndefinedBehaviorSanitizer, in a folder of its own.
asan-test:
	$(MAKE) test BUILD_DIR=build-asan SANITIZE=address,undefined

# The example's looping video, made from a test pattern on first use (never kept in the repository).
EXAMPLE_VIDEO := examples/loop.ogv

$(EXAMPLE_VIDEO):
	gst-launch-1.0 -q videotestsrc num-buffers=250 pattern=ball ! video/x-raw,width=320,height=240,framerate=25/1 \
	  ! theoraenc ! oggmux ! filesink location=$@

run: program $(EXAMPLE_VIDEO)
	@example="$(abspath $(EXAMPLE))"; program="$(BUILD_DIR)/app/yemradisplay"; \
	if [ -z "$$DISPLAY" ]; then \
	  echo "No X display: running the display on a virtual X server (xvfb-run, screen 1280x720)."; \
	  echo "Nothing shows on this screen; stop it with Ctrl+C."; \
	  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x720x24" "$$program" -newconfig "$$example"; \
	elif [ -n "$$WAYLAND_DISPLAY" ]; then \
	  echo "Wayland session: running on X (xcb), which keyboard grabs and window placement need."; \
	  QT_QPA_PLATFORM=xcb "$$program" -newconfig "$$example"; \
	else \
	  "$$program" -newconfig "$$example"; \
	fi

# Every C++ file of the repository in the style of .clang-format.
format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

# Fails, naming the lines, when `make format` would change a C++ file (CI runs it before the tests).
check-format: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 -n 50 -P $(JOBS) clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD_DIR)
