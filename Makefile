# Thin wrapper around CMake: `make` builds, `make test` runs every test, `make run` starts the display.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS := $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= examples/example.ydcf
CCACHE := $(shell command -v ccache 2>/dev/null)
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE))

.PHONY: all deps configure build test run clean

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

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The example's looping video, made from a test pattern on first use (never kept in the repository).
EXAMPLE_VIDEO := examples/loop.ogv

$(EXAMPLE_VIDEO):
	gst-launch-1.0 -q videotestsrc num-buffers=250 pattern=ball ! video/x-raw,width=320,height=240,framerate=25/1 \
	  ! theoraenc ! oggmux ! filesink location=$@

run: build $(EXAMPLE_VIDEO)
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

clean:
	rm -rf $(BUILD_DIR)
