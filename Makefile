# make play: build Release and open the game.  make test: build with sanitizers and run every test.
JOBS ?= $(shell nproc)

.PHONY: deps play test build bench clean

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

bench: build
	./build/release/bench/ludo_bench

clean:
	rm -rf build
