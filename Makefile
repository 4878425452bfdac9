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

run: build
	@if [ -x $(BUILD_DIR)/app/yemradisplay ]; then \
	  $(BUILD_DIR)/app/yemradisplay -newconfig $(EXAMPLE); \
	else \
	  echo "Built; the display application is not part of this build yet."; \
	fi

clean:
	rm -rf $(BUILD_DIR)
