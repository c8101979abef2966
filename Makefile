# Two commands do all the set-up on a fresh Debian machine:
#   make run    install what is missing, build the program alone, start it with the shipped catalogue
#   make test   install what is missing, build the program and its tests, run every test
# Further targets used by CI: mingw-check (the Win32 layer with the Windows cross
# compiler) and asan-test (the widget tests under AddressSanitizer and UndefinedBehaviorSanitizer).

BUILD_DIR      ?= build
ASAN_BUILD_DIR ?= build-asan
JOBS           ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS    ?=
# The widget tests whose rebuilds run inside the handlers of the widgets being replaced.
ASAN_TESTS     ?= tst_tabs tst_rows tst_droplist tst_mainwindow tst_editing tst_unseen_tabs tst_search tst_rows_in_view

BUILD_DEPS = cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev \
             nlohmann-json3-dev libyaml-cpp-dev libquazip1-qt6-dev fonts-dejavu-core libxcb1-dev
# The CJK fonts draw 中文 and 日本語 (a window test measures them too); Qt's own translations
# give its buttons (Yes, No, OK, Cancel) the chosen language.
RUN_DEPS   = qt6-qpa-plugins fonts-noto-color-emoji fonts-noto-cjk qt6-translations-l10n
TEST_DEPS  = wine64 g++-mingw-w64-x86-64 xvfb xauth libxcb1-dev qt6-translations-l10n ninja-build \
             fonts-noto-cjk
MINGW_DEPS = g++-mingw-w64-x86-64 wine64
BENCH_DEPS = xvfb xauth libxcb1-dev

SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Installs the given Debian packages that are not installed yet.
define install_missing
	@missing=""; for p in $(1); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    $(SUDO) apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

.PHONY: run test configure build-program build deps-build deps-run deps-test mingw-check asan-test bench clean

deps-build:
	$(call install_missing,$(BUILD_DEPS))

deps-run: deps-build
	$(call install_missing,$(RUN_DEPS))

deps-test: deps-build
	$(call install_missing,$(TEST_DEPS))

configure: deps-build
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

# The program alone: what a first `make run` waits for.
build-program: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tarnivo

# The program and its tests (the benchmarks and tools are built by their own targets).
build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps-run build-program
	$(BUILD_DIR)/tarnivo

test: deps-test build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# In-process figures offscreen, then start-up timed from outside on a virtual X server.
bench: configure
	$(call install_missing,$(BENCH_DEPS))
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tarnivo_bench tarnivo_startup_bench
	$(BUILD_DIR)/bench/tarnivo_bench
	xvfb-run -a $(BUILD_DIR)/bench/tarnivo_startup_bench

mingw-check:
	$(call install_missing,$(MINGW_DEPS))
	./.ci/mingw-check

asan-test: deps-test
	cmake -S . -B $(ASAN_BUILD_DIR) -DTARNIVO_ASAN=ON -DTARNIVO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD_DIR) -j $(JOBS) --target $(ASAN_TESTS)
	cd $(ASAN_BUILD_DIR) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) \
	    -R '^($(subst $(eval) ,|,$(ASAN_TESTS)))$$'

clean:
	rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR)
