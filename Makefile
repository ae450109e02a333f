# The README's commands: each installs its package set, then builds what it needs and no more.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all build run test test-sanitize bench soak fuzz clean

all: build

# The presets' build steps print their progress on stdout and every warning and error on
# stderr, so stdout alone is silenced where a step should be quiet.
configure = cmake --preset $(PRESET) $(1) >/dev/null

# Everything the tests need: the program, the tests, the failing viewer and the bench.
build:
	@scripts/install-deps test
	@$(call configure,-DBUILD_TESTING=ON)
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Checked before anything is installed or built, and said in one line.
ifneq ($(filter run,$(MAKECMDGOALS)),)
ifeq ($(DISPLAY)$(WAYLAND_DISPLAY),)
$(error the window needs a graphical session: set DISPLAY or WAYLAND_DISPLAY)
endif
endif

# Only the program, and nothing printed before its window but errors.
run:
	@scripts/install-deps run
	@$(call configure,-DBUILD_TESTING=OFF)
	@cmake --build --preset $(PRESET) --target kalvendroth -j $(JOBS) >/dev/null
	@$(BUILD_DIR)/app/kalvendroth

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

# The unit, frame-check and storm tests, and the failure tests, which run the program and
# the failing viewer under Xvfb, all built with AddressSanitizer and UndefinedBehaviorSanitizer;
# the sanitize test preset leaves out the end-to-end tests.
test-sanitize:
	@$(MAKE) --no-print-directory build PRESET=sanitize
	@ctest --preset sanitize -j $(JOBS)

bench soak:
	@scripts/install-deps bench
	@$(call configure,-DBUILD_TESTING=ON)
	@cmake --build --preset $(PRESET) --target $@ -j $(JOBS)

FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run

clean:
	rm -rf build
