# make play: build Release and open the game.  make test: build with sanitizers and run every test.
# make fuzz: the fuzz targets for longer (FUZZ_SECONDS each).
JOBS ?= $(shell nproc)
FUZZ_RUNS ?= 50000
FUZZ_SECONDS ?= 120
# The leak check ignores what the system sound and video libraries keep.
export LSAN_OPTIONS ?= suppressions=$(CURDIR)/scripts/lsan.supp

.PHONY: deps play test build bench clean fuzz fuzz-build

deps:
	@sh scripts/install-deps.sh

build: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS)

play: build
	./build/release/app/ludo

test: deps
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DLUDO_SANITIZE=ON
	cmake --build build/asan -j $(JOBS)
	SDL_AUDIODRIVER=dummy ctest --test-dir build/asan --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz-build
	sh fuzz/run.sh runs $(FUZZ_RUNS)

fuzz-build: deps
	cmake -S fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build/fuzz -j $(JOBS)

fuzz: fuzz-build
	sh fuzz/run.sh seconds $(FUZZ_SECONDS)

# The speed goals on whole processes, each beside its goal; then the in-process benchmarks.
bench: build
	./build/release/bench/ludo_goals ./build/release/app/ludo
	if [ -x ./build/release/bench/ludo_bench ]; then ./build/release/bench/ludo_bench; fi

clean:
	rm -rf build
